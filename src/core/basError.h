// The error report every screen and class uses: a log line and message 901.
#pragma once

#include <QString>

class AppError;

// Reports an error: default mouse pointer, a log line "description (source)" when a logger
// exists, and message 901 with the description. An error whose description was put in the
// program's words keeps the engine's own text in the log line, after "詳細: ", and never in the
// message. The no-argument form reports the exception being handled and must be called inside a
// catch block.
void ShowError();
void ShowError(const AppError &error);
void ShowError(const QString &description, const QString &source, const QString &detail = QString());
