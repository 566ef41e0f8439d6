// kept so the application library always has a source of its own
namespace core_version { int unused = 0; }
