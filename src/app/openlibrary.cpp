#include "app/openlibrary.h"

#include "app/buildstamp.h"
#include "app/libraryexports.h"
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// The program's own file. The application object that would tell it is created by the window's
// library, so it is asked of the system. Links and a relative start are resolved: this is the file
// that runs.
QString programFile()
{
#ifdef Q_OS_WIN
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return QDir::fromNativeSeparators(QString::fromStdWString(path));
        }
        path.resize(path.size() * 2);
    }
#else
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (size_t(length) < path.size()) {
            path.resize(size_t(length));
            return QFile::decodeName(QByteArray::fromStdString(path));
        }
        path.resize(path.size() * 2);
    }
#endif
}

struct Library
{
    const char *fileName;
    const char *what; // as "cannot load ..." names it
};

Library libraryOf(ProgramLibrary library)
{
    if (library == ProgramLibrary::Window)
        return {TARVEL_WINDOW_LIBRARY, "the window"};
    return {TARVEL_DRAWING_LIBRARY, "the drawing of the chart and the PDF report"};
}

// The system loader's handle of the library at `path`, or nullptr and the reason in `error`. The
// path is absolute, so the loader opens that file and no other: it never looks the name up in
// its search path (LD_LIBRARY_PATH, the folders of PATH), where a library of the same name could
// stand.
void *open(const QString &path, QString &error)
{
#ifdef Q_OS_WIN
    // The library's own dependencies are looked for beside it first, as beside the program.
    HMODULE handle = LoadLibraryExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!handle) {
        wchar_t *text = nullptr;
        const DWORD code = GetLastError();
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        error = QDir::toNativeSeparators(path) + QStringLiteral(": ")
                + (text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(code));
        LocalFree(text);
    }
    return handle;
#else
    // Lazy, as the program's own links are bound: a function is looked up when it is first called.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        error = QString::fromLocal8Bit(::dlerror()); // "path: reason"
    return handle;
#endif
}

void *symbol(void *handle, const char *name)
{
#ifdef Q_OS_WIN
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return ::dlsym(handle, name);
#endif
}

// Where the library is: beside the program, as the build and a Windows installation place it, or
// in the installation's folder of the program's libraries (cmake/install.cmake). Both are fixed
// places from the program's own folder. Empty, with the reason in `error`, when it is in neither.
QString libraryPath(const char *fileName, QString &error)
{
    const QString program = programFile();
    if (program.isEmpty()) {
        error = QStringLiteral("the program's own file cannot be found");
        return {};
    }
    const QString folder = QFileInfo(program).absolutePath();
    const QString installed = QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(TARVEL_INSTALLED_LIBRARIES));
    const QString name = QLatin1String(fileName);
    for (const QString &place : {folder, installed}) {
        const QString path = place + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    error = installed == folder
                ? QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + name))
                : QStringLiteral("%1 is neither in %2 nor in %3")
                      .arg(name, QDir::toNativeSeparators(folder), QDir::toNativeSeparators(installed));
    return {};
}

// The library's main(), or nullptr and the reason in `error`. The library stays open to the
// program's end: what it has made lives as long as the program.
LibraryExports::Main openMain(const char *fileName, QString &error)
{
    const QString path = libraryPath(fileName, error);
    if (path.isEmpty())
        return nullptr;
    void *handle = open(path, error);
    if (!handle)
        return nullptr;
    const QString shown = QDir::toNativeSeparators(path);
    const auto *build = static_cast<const char *>(symbol(handle, LibraryExports::BuildName));
    const auto entry = reinterpret_cast<LibraryExports::Main>(symbol(handle, LibraryExports::MainName));
    if (!build || !entry) {
        error = shown + QStringLiteral(": not a library of Tarvel");
        return nullptr;
    }
    // Only this build's library is run: one of another build would read the command line, and
    // write the files, as that build does.
    if (std::strncmp(build, TARVEL_BUILD_STAMP, sizeof TARVEL_BUILD_STAMP) != 0) {
        error = shown
                + QStringLiteral(": from another build of Tarvel (%1, not %2)")
                      .arg(QString::fromLatin1(build, qstrnlen(build, 64)), QLatin1String(TARVEL_BUILD_STAMP));
        return nullptr;
    }
    return entry;
}

} // namespace

int runLibrary(ProgramLibrary which, int &argc, char *argv[])
{
    const Library library = libraryOf(which);
    QString error;
    const LibraryExports::Main entry = openMain(library.fileName, error);
    if (!entry) {
        print(stderr, QStringLiteral("tarvel: cannot load %1 (%2)\n").arg(QLatin1String(library.what), error));
        return 1;
    }
    return entry(&argc, argv);
}
