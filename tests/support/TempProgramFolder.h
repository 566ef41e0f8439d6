// A temporary program folder for one test: AppInfo::Path points at it while the object lives.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes a text file (UTF-8) below the folder, creating subfolders.
    void WriteFile(const QString &name, const QByteArray &content) const;
    QByteArray ReadFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_oldPath;
};

// Where tests put what people look at: PNGs of screens and PDFs of reports.
QString ArtifactPath(const QString &fileName);
// Removes the artifacts whose names match a wildcard pattern: a test whose file names carry
// running numbers clears its own files first, so none from an earlier run stays behind.
void ClearArtifacts(const QString &pattern);
