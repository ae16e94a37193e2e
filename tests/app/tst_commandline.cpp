// The program started from the command line as a process of its own: the files it writes, what
// it prints on standard output and standard error, and its exit status; and the files of a batch
// against those that the windows' exports write for the same report.
#include "app/commandline.h"
#include "app/form_tarvel.h"
#include "app/program.h"
#include "columns/columnsettings.h"
#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/flexgrid.h"
#include "support/controls.h"
#include "support/pdftools.h"
#include "support/scriptedservices.h"
#include "support/surveyreports.h"
#include "support/testfiles.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Path under the output folder: bytes. A path is marked by its kind as ls -F marks them: "name/"
// a folder, "name@" a symlink, whose bytes are its target, "name|" a FIFO, "name=" a socket; and
// "name%" a character device, whose bytes are "major,minor".
using Files = QMap<QString, QByteArray>;

// The other end of the FIFO "fifo" in the output folder while the program runs: none, a reader
// there from the start, a reader that comes only once the program has waited for one, a reader
// there from the start that reads only once the FIFO is full, so that the program waits in its
// write, or a writer.
enum class Fifo { None, Reader, LateReader, HeldReader, Writer };

// What a command line gets besides its arguments and its settings.ini.
struct Feed
{
    // Written right after the start and, unless inputGoesOn is set, followed by the end of the
    // stream. Left empty, the program finds standard input at its end at once, which is what the
    // row with empty standard input relies on.
    QByteArray input{};       // on standard input, which is closed after it
    // With this set the run must end by a decision of the program, since the end of input never
    // comes. A program that went on reading would be killed after two minutes and report an exit
    // code of -1.
    bool inputGoesOn = false; // standard input stays open after `input`, as a pipe that never ends
    // Output sent here no longer reaches the QProcess, so such a row expects nothing in its `out`
    // column and finds the text in the file, in `after`.
    QString appendOutputTo{}; // a file of the output folder that standard output is appended to
    QString errorTo{};        // a file standard error goes to, such as /dev/full
    // These are closed in the child after QProcess has connected them, so the program meets a
    // descriptor that does not exist, not one that leads to an empty pipe.
    QList<int> closed{};      // the standard descriptors that the program is started without
    Fifo fifo = Fifo::None;
    // For a Writer this is what goes in. For the three readers it is the expected result: runRow
    // compares it with what the reader collected, down to the byte.
    QByteArray piped{};       // what the FIFO's reader is to get, or what its writer writes
    // The marks of Files apply here too, so a plain "out.csv" can be turned into a symlink by the
    // key "out.csv@". The names of folders in a symlink's target are expanded before the run.
    Files meanwhile{};        // made in the output folder over what is there while the program
                              // waits for the late or the held reader
    qint64 fileSizeLimit = 0; // in bytes, as ulimit -f sets it; 0 for none
    // run() takes DISPLAY and WAYLAND_DISPLAY out of the environment first, so the desktop the
    // tests run on has no influence on a row.
    QString display{};        // DISPLAY for the run; empty: none
};
// Lets the _data functions keep a Feed in a test column and QFETCH take it out again. The macro
// has to stand in the global namespace, so Feed cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(Feed)

namespace {

// Follows each usage error, that is, each failure with exit status 2 in the tables below. Failures
// with exit status 1 concern a report or a file and come without it.
const QString Hint = QStringLiteral("Try 'tarvel --help' for more information.\n");
// How the line that counts a report's warnings without --checks ends.
constexpr auto WarningsLine = "; --checks lists them\n";

// Two intervals at the column ends 20 and 35, between lines without ">" that loading drops.
const QByteArray GoodReport = "Page 1\r\n"
                              "0.00 > 2.50              12.40       3.10\r\n"
                              "2.50 > 5.00                          6.20\r\n"
                              "End of report\r\n";
// One line per interval and then a line with nothing but the last end depth. Row 2 has no cut, so
// its line holds two commas in a row: "2.50,5.00,,6.20".
const QByteArray GoodIntervals = "Initial Depth,End Depth,Cut Volume,Fill Volume\r\n"
                                 "0.00,2.50,12.40,3.10\r\n"
                                 "2.50,5.00,,6.20\r\n"
                                 "5.00,,,\r\n";
// A running total with one decimal, starting at zero at the first depth. A row adds its cut, or
// its fill where there is no cut: row 1 adds 12.40 and leaves its 3.10 out, row 2 adds 6.20, which
// makes 18.6.
const QByteArray GoodVolumes = "Depth,Volume\r\n"
                               "0.00,0.0\r\n"
                               "2.50,12.4\r\n"
                               "5.00,18.6\r\n";
// One interval with a cut alone, so it causes no warning. It serves as the report that must come
// out whole while another one beside it is refused.
const QByteArray SecondReport = "7.00 > 8.00               1.25\r\n";
// The 1.25 of the report is written with one decimal and comes out as 1.3, so this table also
// holds the rounding of a half upwards.
const QByteArray SecondVolumes = "Depth,Volume\r\n"
                                 "7.00,0.0\r\n"
                                 "8.00,1.3\r\n";
// The interval table repeats the report's own digits, so the volume stays 1.25 here while the
// volume table rounds it to 1.3.
const QByteArray SecondIntervals = "Initial Depth,End Depth,Cut Volume,Fill Volume\r\n"
                                   "7.00,8.00,1.25,\r\n"
                                   "8.00,,,\r\n";
// An interval with neither a cut nor a fill volume: Fill Grid takes it, Calculate refuses it.
const QByteArray NoDataReport = "0.00 > 2.50\r\n";
// A comma before a blank still ends an item: the " 3" after it is lost, and --checks says so.
const QByteArray SplitReport = "0.00 > 2.50         12.40, 3\r\n";
// No pair of column ends divides both lines: the second line's end depth runs into the first's
// cut volume.
const QByteArray NoGapReport = "0.00 > 2.50   12.40\r\n2.50 > 5.000000 7.10\r\n";
// A fill beside a cut that is not a number: the volume table ignores it, the totals cannot.
const QByteArray BadFillReport = "0.00 > 2.50              12.40       m3\r\n";
// Depths that run back up: no answers between them.
const QByteArray BackwardsReport = "2.50 > 5.00              12.40\r\n"
                                   "0.00 > 2.50               1.00\r\n";
// Three volume columns (cut, fill, net): the net falls into the fill field.
const QByteArray ThreeColumnReport = "1.00 > 2.00     5.0     2.0     3.0\r\n"
                                     "2.00 > 3.00     4.0     1.0     3.0\r\n";
// Columns parted by tabs, as a report typed by hand.
const QByteArray TabsReport = "100.00 > 101.50\t14.31\r\n101.50 > 103.00\t7.73\r\n";
// A gap between two intervals at the column ends 11 and 20.
const QByteArray GapReport = "0.00 > 1.00  10.00\r\n1.50 > 2.00  10.00\r\n";
// Elevations that fall, at the column ends 16 and 25.
const QByteArray ElevationsReport = "120.00 > 119.75   10.0\r\n119.75 > 119.50   20.0\r\n";
// The report's own total after its table, the fill printed 0.50 too high.
const QByteArray TotalledReport = "0.00 > 2.50              12.40\r\n"
                                  "2.50 > 5.00                          6.20\r\n"
                                  "TOTAL                    12.40       6.70\r\n";
// Laid out for the column ends 40 and 60, which apply without a settings file.
const QByteArray WideReport = "1.00 > 2.00                             5.5                 7.5\r\n";
// A volume is copied as the report wrote it, "5.5" and not "5.50". Getting these fields at all
// shows that 40 and 60 were in effect, since no settings file is made for the row that uses them.
const QByteArray WideIntervals = "Initial Depth,End Depth,Cut Volume,Fill Volume\r\n"
                                 "1.00,2.00,5.5,7.5\r\n"
                                 "2.00,,,\r\n";

// One entry of a settings.ini: the quoted key on a line and its value on the next. The value is
// taken as bytes and not as a number, so that rows can also store what loading refuses, such as
// "81". Two calls joined with + give a file with both column ends.
QByteArray settingsKey(int i, const QByteArray &value)
{
    return "\"[ TextCol_" + QByteArray::number(i) + " ]\"\r\n" + value + "\r\n";
}

// What the output folder holds, each entry by its kind; a FIFO is never opened.
Files folderContents(const QString &folder)
{
    // The result is compared by its keys with the `after` column, so an entry that should not be
    // there, such as a temporary file left behind, fails a row just as a missing one does.
    Files files;
    // Hidden is needed to see leftovers whose names begin with a dot, and System to see FIFOs,
    // sockets, devices and symlinks that lead nowhere. Symlinked folders are not entered, since
    // FollowSymlinks is not given; their contents would otherwise be listed twice or come from
    // outside the folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        const QByteArray native = QFile::encodeName(path);
        struct stat status;
        // lstat looks at the entry and not at what it points to; with stat a symlink would be
        // taken for its target. An entry that cannot be examined is kept under the mark "?", which
        // no expectation uses, so it shows up as a difference and is not passed over.
        if (::lstat(native.constData(), &status) != 0) {
            files.insert(name + QLatin1Char('?'), {});
        } else if (S_ISLNK(status.st_mode)) {
            // readlink does not end the target with a zero byte, so its return value gives the
            // length. A failure returns -1, which becomes an empty target.
            char target[4096];
            const ssize_t size = ::readlink(native.constData(), target, sizeof target);
            files.insert(name + QLatin1Char('@'), QByteArray(target, qMax<ssize_t>(size, 0)));
        } else if (S_ISDIR(status.st_mode)) {
            files.insert(name + QLatin1Char('/'), {});
        } else if (S_ISFIFO(status.st_mode)) {
            // Opening a FIFO to read it would wait for a writer, and by now the program has ended,
            // so the test would hang. Its name and kind are all that is compared.
            files.insert(name + QLatin1Char('|'), {});
        } else if (S_ISSOCK(status.st_mode)) {
            files.insert(name + QLatin1Char('='), {});
        } else if (S_ISCHR(status.st_mode)) {
            // The device numbers take the place of bytes, in the form that makeEntry() splits
            // again. A device replaced by a plain file changes the key and so fails the
            // comparison.
            files.insert(name + QLatin1Char('%'),
                         QByteArray::number(major(status.st_rdev)) + ',' + QByteArray::number(minor(status.st_rdev)));
        } else {
            files.insert(name, TestFiles::read(path));
        }
    }
    return files;
}

// Makes one entry of Files at `path`, which carries the mark of its kind.
bool makeEntry(QString path, const QByteArray &bytes)
{
    // `path` must not be empty, since its last character is looked at. "out/fifo|" becomes a FIFO
    // named "out/fifo", while "out/vol.csv" ends in no mark and is written as a plain file under
    // its full name.
    const QChar kind = path.back();
    if (QStringLiteral("/@|=%").contains(kind))
        path.chop(1);
    // The system calls below take the name in the encoding of the file system. It is made after
    // the mark was cut off; made earlier, the mark would end up in the file's name.
    const QByteArray native = QFile::encodeName(path);
    // mkpath also succeeds for a folder that is there already. Parents of other entries must exist
    // beforehand: the callers go through a QMap in key order, where "folder/" comes before
    // "folder/kept.csv".
    if (kind == QLatin1Char('/'))
        return QDir().mkpath(path);
    // The target is stored as given and need not exist, which is how the rows make dangling
    // symlinks. A relative target counts from the folder the link is in.
    if (kind == QLatin1Char('@'))
        return ::symlink(bytes.constData(), native.constData()) == 0;
    if (kind == QLatin1Char('|'))
        return ::mkfifo(native.constData(), 0644) == 0;
    // Binding a Unix socket is what creates its entry in the file system. The entry stays when the
    // descriptor is closed, so the program finds a socket that nobody listens on.
    if (kind == QLatin1Char('=')) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array that must also hold a zero byte at the end, so a name as
        // long as the array is already refused. The zero comes from the initialisation of
        // `address`.
        if (size_t(native.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // `bound` is false for a socket that could not be made as well, because bind is then not
        // called; the descriptor is closed whichever way bind went.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    if (kind == QLatin1Char('%')) {
        // Expects "major,minor" with both numbers, as folderContents() writes it; the parts are
        // taken without a check.
        const QList<QByteArray> numbers = bytes.split(',');
        // mknod needs root for a device, so runRow() skips such rows for any other user before it
        // gets here. The process's umask still takes away from the 0666.
        return ::mknod(native.constData(), S_IFCHR | 0666, makedev(numbers[0].toUInt(), numbers[1].toUInt())) == 0;
    }
    return TestFiles::write(path, bytes);
}

// `files` and `more`, those of `more` over those of `files`.
Files with(Files files, const Files &more)
{
    // Keys carry the mark of their kind, so only an entry of the same name and kind is replaced.
    // "a" and "a@" would both stay, although no folder can hold the two.
    files.insert(more);
    return files;
}

// Makes the entries of `files` in `folder`, each over what stands at its name.
bool replaceEntries(const QString &folder, const Files &files)
{
    // For changing the folder under a running program. Between the removal and the new entry the
    // name is free for a moment, which the program does not see because it is waiting at the FIFO
    // then. The first failure ends the loop and leaves the rest undone.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QString path = folder + QLatin1Char('/') + it.key();
        if (QStringLiteral("/@|=%").contains(path.back()))
            path.chop(1);
        const QFileInfo there(path);
        // A real folder goes by rmdir, which works only when it is empty, and anything else by
        // remove. A symlink to a folder counts as a file here, so that the link itself is taken
        // away and what it points to stays.
        if (there.isDir() && !there.isSymLink() ? !QDir().rmdir(path) : there.exists() && !QFile::remove(path))
            return false;
        // The key goes in with its mark, since makeEntry() chooses the kind by it; only the test
        // for what is there needed the bare name.
        if (!makeEntry(folder + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    return true;
}

// The other end of a FIFO, on a thread of its own, as another program would hold it. `spare` is
// a second name for the FIFO, outside the folder the test looks at, by which a peer still
// waiting is let go also when the FIFO's own name has been given to another file.
class FifoPeer
{
public:
    // The second name is a hard link, so both names lead to the same FIFO even after the first has
    // been replaced. The FIFO must exist by now, and both names must be on one file system. run()
    // builds the peer before it starts the program for that reason.
    FifoPeer(const QString &path, const QString &spare)
        : m_path(QFile::encodeName(path))
        , m_spare(QFile::encodeName(spare))
    {
        ::link(m_path.constData(), m_spare.constData());
    }
    ~FifoPeer()
    {
        // Joins the thread if nobody has done so, since destroying a std::thread that still runs
        // ends the whole test program. After an earlier finish() this call returns at once.
        finish();
        ::unlink(m_spare.constData());
    }
    // The thread works on this object's members through `this`, so a copy would have a thread that
    // writes into another object.
    FifoPeer(const FifoPeer &) = delete;
    FifoPeer &operator=(const FifoPeer &) = delete;

    // Reads the FIFO to its end; with `held`, only once the FIFO is full, so that the program is
    // held in its write, and `held` has run.
    void read(const std::function<void()> &held = {})
    {
        // Set before the thread starts, because finish() uses it to tell how a waiting peer must
        // be let go: a reader waits for someone who writes, a writer for someone who reads.
        m_reader = true;
        m_thread = std::thread([this, held] {
            // Opening a FIFO for reading blocks until someone opens it for writing. That is why it
            // happens on a thread: run() has to go on and watch the process meanwhile.
            const int fd = ::open(m_path.constData(), O_RDONLY);
            // Set also when the open failed, so that finish() stops trying to wake a thread that
            // no longer waits.
            m_opened = true;
            if (fd < 0)
                return;
            if (held) {
                // Full, or no longer written to.
                const int size = ::fcntl(fd, F_GETPIPE_SZ);
                // FIONREAD puts the number of unread bytes here. Once it equals the capacity, the
                // program's next write blocks, and that is the moment the test wants.
                int pending = 0;
                pollfd written{fd, POLLIN, 0};
                // Looks every 10 ms for at most a minute. POLLHUP says that the writer has closed
                // its end: a program that failed early will never fill the FIFO, and the loop must
                // not wait for it.
                for (int waited = 0; waited < 60'000 && ::ioctl(fd, FIONREAD, &pending) == 0 && pending < size
                                     && ::poll(&written, 1, 0) >= 0 && !(written.revents & POLLHUP);
                     waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Runs on this thread and before the first read. As long as nothing is read the
                // program cannot get on, so what `held` changes in the folder is in place before
                // the program puts its files there.
                held();
            }
            char buffer[4096];
            // Zero is the end of the data, reached when the last writer has closed the FIFO. A
            // read interrupted by a signal is tried again, and any other error ends the loop with
            // what was read so far.
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
                if (n > 0)
                    m_bytes.append(buffer, n);
                else if (errno != EINTR)
                    break;
            }
            ::close(fd);
        });
    }

    void write(const QByteArray &bytes)
    {
        // Copied into the member before the thread starts, as the caller's array need not live as
        // long as the thread. In this role m_bytes is the data to send and not a result.
        m_bytes = bytes;
        m_thread = std::thread([this] {
            // A program that reads less than it is given must not end the test.
            sigset_t pipe;
            // Writing to a FIFO whose reader has gone raises SIGPIPE, which by default ends the
            // process, here the test itself. With the signal blocked in this thread, write returns
            // an error and the loop below ends.
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            // Blocks until the program opens the FIFO as its report. If it never does, finish()
            // takes the reader's part.
            const int fd = ::open(m_path.constData(), O_WRONLY);
            m_opened = true;
            if (fd < 0)
                return;
            // One write may take only part of the bytes, so `at` moves on by what was taken. An
            // interrupted write returns -1, counts as zero bytes and is repeated from the same
            // place.
            for (qsizetype at = 0; at < m_bytes.size();) {
                const ssize_t n = ::write(fd, m_bytes.constData() + at, size_t(m_bytes.size() - at));
                if (n < 0 && errno != EINTR)
                    break;
                at += qMax<ssize_t>(n, 0);
            }
            ::close(fd);
        });
    }

    // Once the program has ended: what the reader read. A peer still waiting for the program to
    // open its end of the FIFO is let go.
    QByteArray finish()
    {
        // True when the peer was never started or was finished before, which makes a second call
        // harmless: run() calls this for the result and the destructor calls it again.
        if (!m_thread.joinable())
            return m_bytes;
        if (m_reader) {
            // The reader may still be stuck in its open because the program never opened the FIFO.
            // Opening it for both directions does not block on Linux and counts as a writer, which
            // lets the reader through. It is repeated since the thread may not have reached its
            // open on the first try.
            while (!m_opened) {
                const int fd = ::open(m_spare.constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The thread appends to m_bytes up to its end, so the bytes may be looked at only
            // after this join.
            m_thread.join();
            return m_bytes;
        }
        // Held open until the writer is done, so that it never writes to a FIFO without a reader.
        const int fd = ::open(m_spare.constData(), O_RDWR | O_NONBLOCK);
        // The descriptor opened just above counts as a reader, so a writer still waiting in its
        // open goes on and the join can return. Closing it first could leave the writer waiting.
        m_thread.join();
        if (fd >= 0)
            ::close(fd);
        // A writer collects nothing, so Run::piped stays empty for it, and runRow() does not
        // compare it.
        return {};
    }

private:
    QByteArray m_path;
    QByteArray m_spare;
    // Belongs to the thread while it runs and has no lock. Others may touch it only before the
    // thread starts and after the join.
    QByteArray m_bytes;
    bool m_reader = false;
    // Atomic because finish() polls it while the peer's thread may be setting it.
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// The text of a one-page PDF report: "pdf:" and then lines that its text holds in this order,
// one per line; %IN% and %TODAY% stand for the reports' folder and the date.
QByteArray pdfText(const QStringList &lines)
{
    // The mark "pdf:" tells sameFile() to compare by text and runRow() to fill in the folder and
    // the date. Bytes could not be compared, since the document names a temporary folder and the
    // day.
    return "pdf:" + lines.join(QLatin1Char('\n')).toUtf8();
}

// `expected` must have its placeholders filled in already, because the lines are compared whole.
// The page may hold further lines in between; what matters is that the expected ones are there in
// this order.
bool samePdfText(const QByteArray &actual, const QByteArray &expected)
{
    // Gives the PDF tools a folder for their files that disappears again at the end of the call.
    QTemporaryDir dir;
    const QStringList pages = PdfTools::pageTexts(actual, dir.path());
    // Text could be got from other inputs too, so the signature is checked as well. A report that
    // runs over to a second page is a failure.
    if (!actual.startsWith("%PDF-") || pages.size() != 1)
        return false;
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    qsizetype at = 0;
    // mid(4) drops the "pdf:" in front. What remains is one expected line per line of text.
    for (const QString &line : QString::fromUtf8(expected.mid(4)).split(QLatin1Char('\n'))) {
        // The search begins behind the previous match, so lines in the wrong order are not found.
        // For expected lines A, B and a page with B, A, the search for B starts after A and gives
        // -1.
        at = lines.indexOf(line, at);
        if (at < 0)
            return false;
        // Steps past the line just used, so that a line expected twice must also be there twice.
        ++at;
    }
    return true;
}

// Pictures are compared by their kind and size: "png WxH" or "svg WxH"; PDF reports by their
// text, as pdfText() gives it.
bool sameFile(const QByteArray &actual, const QByteArray &expected)
{
    // The mark is looked for in the expected bytes and never in the actual ones, so what the
    // program writes cannot choose a looser comparison.
    if (expected.startsWith("pdf:"))
        return samePdfText(actual, expected);
    // "png WxH" and "jpg WxH": an image of that format and size.
    for (const auto &[mark, format] : {std::pair{"png ", "PNG"}, std::pair{"jpg ", "JPEG"}}) {
        // Both marks are four bytes long with their blank, so mid(4) leaves "377x313", which is
        // compared with the width and height of the decoded picture. A file cut short so far that
        // it cannot be decoded gives a null image and fails.
        if (expected.startsWith(mark)) {
            const QImage image = QImage::fromData(actual, format);
            return !image.isNull()
                   && QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) == expected.mid(4);
        }
    }
    if (expected.startsWith("svg ")) {
        // Element 0 is the width and element 1 the height. "svg 800x600" thus asks for width="800"
        // height="600" in the root element, and the closing tag at the end shows that the file was
        // written to its end.
        const QList<QByteArray> size = expected.mid(4).split('x');
        return actual.startsWith("<?xml")
               && actual.contains("<svg width=\"" + size[0] + "\" height=\"" + size[1] + "\"")
               && actual.trimmed().endsWith("</svg>");
    }
    return actual == expected;
}

// What one start of the program gave. The values it begins with are those of a failure, so run()
// can return it at any point where something went wrong.
struct Run
{
    // Stays -1 when the program did not start, did not end in time or crashed. No row expects -1,
    // so none of these can pass for an ordinary failure with status 1.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QByteArray piped;             // what the reader of the FIFO read
    bool waitedForReader = false; // the program still ran, and the FIFO was one, before its reader came
    bool madeMeanwhile = false;   // the entries of Feed::meanwhile were made
};

// lstat keeps a symlink to a FIFO from counting. The program must not have replaced the FIFO
// itself with a file of its own while it waited.
bool isFifo(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

} // namespace

// The rows of commandLines and filesBeforeAndAfter go through runRow(), which prepares the
// folders, calls run() and compares. The other tests call run() directly or, for askedNumbers, the
// parser in this process. All share one copy of the program and the settings.ini beside it, so
// each case must set or remove that file itself.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLines_data();
    void commandLines();
    void filesBeforeAndAfter_data();
    void filesBeforeAndAfter();
    void help();
    void askedNumbers_data();
    void askedNumbers();
    void sameFilesAsTheWindows_data();
    void sameFilesAsTheWindows();
    void manyReportsAtATime_data();
    void manyReportsAtATime();

private:
    // In the C locale unless told otherwise: the volumes are written with its decimal separator.
    // The FIFO of `feed` and the file standard output is appended to are in `outFolder`.
    Run run(const QStringList &arguments, bool cLocale = true, const Feed &feed = {}, const QString &outFolder = {});
    // The file lies in the folder of the copied program, where a row's `settings` are written. It
    // outlives a row, so runRow() deletes it at the start of the next.
    QString settingsPath() const { return m_program.filePath(QLatin1String(ColumnSettings::FileName)); }
    // Runs a row of commandLines or filesBeforeAndAfter and compares what it gives.
    void runRow(const QStringList &arguments, const QByteArray &settings, const Files &before, const Feed &feed,
                int exitCode, const QByteArray &out, const QString &err, const Files &after);

    // A copy of the program in a folder of its own, so that each case decides the settings.ini
    // beside it.
    QTemporaryDir m_program;
    // Full path of the copy, set in initTestCase() and the only program that run() starts.
    QString m_binary;
    QTemporaryDir m_shared;
    // A report too large to be made again for each row. It is written once and reaches the
    // arguments through %NOISE%.
    QString m_noise;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_program.isValid());
    // The PDF rows read their text with outside tools. Without them these rows would fail one by
    // one for a reason that has nothing to do with the program, so the run stops here and names
    // what is missing.
    const QString missing = PdfTools::missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    // The copy keeps the file name of the built program and changes only its folder.
    m_binary = m_program.filePath(QFileInfo(QStringLiteral(TARVEL_BINARY)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(TARVEL_BINARY), m_binary));
    // The libraries that it opens for the window, the chart and the PDF report, beside it.
    for (const QString &library : {QStringLiteral(TARVEL_WINDOW_LIBRARY), QStringLiteral(TARVEL_DRAWING_LIBRARY)})
        QVERIFY(QFile::link(library, m_program.filePath(QFileInfo(library).fileName())));

    // 50 MB of seeded noise, with every byte value.
    m_noise = m_shared.filePath("noise.txt");
    // Left without values because the next two lines fill each byte of it.
    QByteArray noise(50 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed makes the same bytes in each run, so the message expected for them stays the
    // same too.
    QRandomGenerator random(13);
    // fillRange counts in 32-bit numbers, hence the division. 50 x 1024 x 1024 = 52,428,800 is a
    // multiple of 4, so no byte at the end is left out.
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QVERIFY(TestFiles::write(m_noise, noise));
}

Run TestCommandLine::run(const QStringList &arguments, bool cLocale, const Feed &feed, const QString &outFolder)
{
    QProcess process;
    // Starts from the environment of the test, so that library paths and the like still hold, and
    // then changes only what would influence the result.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL goes before the other locale variables. With `cLocale` false the program keeps the
    // locale of the test process, which sameFilesAsTheWindows() needs because its windows run in
    // that one.
    if (cLocale)
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the batch needs no display of any kind
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!feed.display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), feed.display);
    process.setProcessEnvironment(env);
    // The modifier is installed only where a row asks for it, so ordinary rows start in the
    // ordinary way.
    if (feed.fileSizeLimit > 0 || !feed.closed.isEmpty()) {
        // Copied into plain values that the lambda can own, since it runs in the child process
        // between fork and exec.
        const rlim_t limit = rlim_t(feed.fileSizeLimit);
        const QList<int> closed = feed.closed;
        // QProcess calls this after it has connected the standard streams, so closing 0 or 1 here
        // takes away its pipe. Only simple system calls belong in it: the child has a copy of one
        // thread, and a lock held by another would never be released.
        process.setChildProcessModifier([limit, closed] {
            const struct rlimit fileSize
            {
                limit, limit
            };
            if (limit > 0)
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            for (const int descriptor : closed)
                ::close(descriptor);
        });
    }
    // Opened for appending, so what the file held stays in front. Without Append the file would be
    // emptied, and the "earlier" line the rows look for would be lost.
    if (!feed.appendOutputTo.isEmpty())
        process.setStandardOutputFile(outFolder + QLatin1Char('/') + feed.appendOutputTo, QIODevice::Append);
    if (!feed.errorTo.isEmpty())
        process.setStandardErrorFile(feed.errorTo);
    const QString fifo = outFolder + QStringLiteral("/fifo");
    std::optional<FifoPeer> peer;
    // Made before the program starts, as its second name must be linked while the FIFO still has
    // its own. The spare name goes one folder up, where folderContents() does not see it.
    if (feed.fifo != Fifo::None)
        peer.emplace(fifo, outFolder + QStringLiteral("/../fifo-peer"));
    process.start(m_binary, arguments);
    Run result;
    // The result still says -1 and madeMeanwhile false, so runRow() fails at its first check. The
    // peer has no thread yet, and its destructor has nothing to wait for.
    if (!process.waitForStarted())
        return result;
    // Only queued here. The bytes go out while Qt waits for the process further down, so input
    // larger than the pipe does not block at this line.
    process.write(feed.input);
    // The channel closes after the queued bytes have been written, so the program gets all of
    // `input` and then the end.
    if (!feed.inputGoesOn)
        process.closeWriteChannel();

    // Starts as true when there is nothing to make, so that runRow() can check it for each row. It
    // is atomic because a held reader sets it from its own thread.
    std::atomic<bool> madeMeanwhile = feed.meanwhile.isEmpty();
    // Refers to locals of this function. That works because the peer is finished, and its thread
    // joined, before the function returns.
    const auto makeMeanwhile = [&] { madeMeanwhile = replaceEntries(outFolder, feed.meanwhile); };
    // A reader started only after the process may come before or after the program opens the FIFO;
    // whichever is first waits for the other.
    if (feed.fifo == Fifo::Reader)
        peer->read();
    // The reader empties the FIFO only after makeMeanwhile has run, so the change falls between
    // the program's first output and the moment it puts its files in place.
    if (feed.fifo == Fifo::HeldReader)
        peer->read(makeMeanwhile);
    if (feed.fifo == Fifo::Writer)
        peer->write(feed.piped);
    if (feed.fifo == Fifo::LateReader) {
        // Half a second for the program to get as far as opening the FIFO. qWait keeps the event
        // loop going, so that an early end of the process is noticed and state() below is true to
        // the facts.
        QTest::qWait(500);
        // Both parts are needed: a program that gave up would have ended, and one that wrote a
        // plain file over the FIFO would have changed its kind.
        result.waitedForReader = process.state() == QProcess::Running && isFifo(fifo);
        // Before the reader comes, because the reader is what lets the program go on. The other
        // way round the program could write its files before the folder was changed.
        makeMeanwhile();
        peer->read();
    }
    // Two minutes, far above what a row takes. A program that hangs is killed, and the exit code
    // stays -1.
    const bool finished = process.waitForFinished(120000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // Comes after the end of the process: the reader then sees the end of the data, and a peer
    // whose FIFO was never opened is let go.
    if (peer)
        result.piped = peer->finish();
    // Read after finish(), when a held reader's thread has surely done its work.
    result.madeMeanwhile = madeMeanwhile;
    if (!finished)
        return result;
    // A crash has no exit code of its own, so it becomes -1 and is told apart from each status the
    // program gives itself.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestCommandLine::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments"); // %IN%: the reports' folder, %OUT%: the output folder
    QTest::addColumn<QByteArray>("settings");   // beside the program; null: none
    QTest::addColumn<Files>("before");          // in the output folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // also %BIN%: the program's folder
    QTest::addColumn<Files>("after");

    // A null array, which matters in the `settings` column, where null means no file while
    // QByteArray("") means an empty one. In the `out` column it simply stands for no output.
    const QByteArray none;
    const Files nothing;
    // In the `err` column this expects silence with one exception: runRow() drops the line that
    // counts warnings where a row does not name it. good.txt has such a warning, so many of its
    // rows depend on this.
    const QString quiet;
    // The file as the program's own code writes it, for the row that reads column ends from
    // settings.ini.
    const QByteArray s2035 = ColumnSettings::format(20, 35);
    // Builds the whole of standard error for a command line that is refused. Such rows expect exit
    // status 2 and an output folder left as it was.
    const auto usage = [](const QString &error) { return "tarvel: " + error + "\n" + Hint; };
    // The program's own words, then the system's reason.
    const QString openError = QStringLiteral(": There is an error opening the file (No such file or directory)\n");
    // Opening a folder succeeds on Linux and only reading it fails, so this reason differs from
    // that of a missing report.
    const QString openFolder = QStringLiteral(": There is an error opening the file (Is a directory)\n");
    const QString saveError = QStringLiteral(": There is an error saving the file ! (Not a directory)\n");
    const QString saveMissing = QStringLiteral(": There is an error saving the file ! (No such file or directory)\n");
    const QString saveFolder = QStringLiteral(": There is an error saving the file ! (Is a directory)\n");
    const QString colsNok = QStringLiteral(": Value cols NOK : Column 1 is bigger then Column 2 !\n");
    // Names the first row that stopped the calculation. Calculate is needed for volumes, totals,
    // chart and PDF but not for the interval table alone, which a row below shows with the same
    // report.
    const QString noData = QStringLiteral(": No valid data in Grid ! (row 1 has no volume)\n");

    QTest::newRow("a good report, both tables, an earlier file replaced")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/iv.csv", "--volumes", "%OUT%/vol.csv", "%IN%/good.txt"}
        << none << Files{{"vol.csv", "old"}} << 0 << none << quiet
        << Files{{"iv.csv", GoodIntervals}, {"vol.csv", GoodVolumes}};
    // The table goes to `out` as the very bytes a file would get, CRLF included, and the output
    // folder stays empty.
    QTest::newRow("volumes to standard output") << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/good.txt"}
                                                << none << nothing << 0 << GoodVolumes << quiet << nothing;
    // The totals and the answers between the depths: 12.40 cut and 3.10 fill from 0.00 to 2.50,
    // then 6.20 fill to 5.00.
    QTest::newRow("--totals beside the volume table")
        << QStringList{"--ends", "20,35", "--totals", "%OUT%/{name}-totals.csv", "--volumes", "-", "%IN%/good.txt"}
        << none << nothing << 0 << GoodVolumes << quiet
        << Files{{"good-totals.csv", "Depth,Volume,Cut,Fill,Net\r\n0.00,0.0,0.0,0.0,0.0\r\n2.50,12.4,12.4,3.1,9.3\r\n"
                                     "5.00,18.6,12.4,9.3,3.1\r\n"}};
    // The volume table alone could be made from this report, as its fill is not counted beside the
    // cut. The totals need the fill and refuse, and then v.csv is not written either.
    QTest::newRow("--totals refused for a fill that is not a number")
        << QStringList{"--ends", "20,35", "--totals", "%OUT%/t.csv", "--volumes", "%OUT%/v.csv", "%IN%/badfill.txt"}
        << none << nothing << 1 << none << QStringLiteral("%IN%/badfill.txt: row 1: Fill Volume is not a number\n")
        << nothing;
    // Inside an interval the volume grows evenly: 1.25 is half of 0.00 to 2.50, so half of 12.40
    // gives 6.2. At 2.5 the first interval is complete, and at 5 the sum is 18.6.
    QTest::newRow("--at inside, at a boundary and at the last depth")
        << QStringList{"--ends", "20,35", "--at", "1.25,2.5,5", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray("1.25,6.2\r\n2.50,12.4\r\n5.00,18.6\r\n") << quiet << nothing;
    // The first interval brings 12.4, so 3.1 of the second's 6.2 are still wanted. That is half of
    // it, and 2.50 + 1.25 = 3.75. The answer to --at comes first although --depth-of was given
    // first.
    QTest::newRow("--depth-of inside an interval")
        << QStringList{"--ends", "20,35", "--depth-of", "15.5", "--at", "0", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray("0.00,0.0\r\n3.75,15.5\r\n") << quiet << nothing;
    // Depth 1 could be answered, but 6 lies below the last depth 5.00. One value that fails
    // refuses the whole report, so neither the answer for 1 nor iv.csv appears.
    QTest::newRow("--at outside the depths writes nothing")
        << QStringList{"--ends", "20,35", "--at", "1,6", "--intervals", "%OUT%/iv.csv", "%IN%/good.txt"} << none
        << nothing << 1 << none << QStringLiteral("%IN%/good.txt: no volume at 6: the depths run from 0.00 to 5.00\n")
        << nothing;
    // The report's sum is 18.6, so 20 is never reached, and the message gives the depths that were
    // searched.
    QTest::newRow("--depth-of a volume never reached")
        << QStringList{"--ends", "20,35", "--depth-of", "20", "%IN%/good.txt"} << none << nothing << 1 << none
        << QStringLiteral("%IN%/good.txt: the volume never reaches 20 between the depths 0.00 and 5.00\n") << nothing;
    QTest::newRow("--at of depths that run backwards")
        << QStringList{"--ends", "20,35", "--at", "1", "%IN%/backwards.txt"} << none << nothing << 1 << none
        << QStringLiteral("%IN%/backwards.txt: row 2 starts above the end of row 1\n") << nothing;
    // Nothing is added in a gap between intervals.
    QTest::newRow("--at and --depth-of across a gap")
        << QStringList{"--ends", "11,20", "--at", "1,1.25", "--depth-of", "10", "%IN%/gap.txt"} << none << nothing << 0
        << QByteArray("1.00,10.0\r\n1.25,10.0\r\n1.00,10.0\r\n") << quiet << nothing;
    // Interpolation works downwards as well. 119.6 lies 0.15 below 119.75 in an interval of 0.25,
    // so 10 + 20 x 0.6 = 22. A volume of 20 needs half of the second interval: 119.75 - 0.125 =
    // 119.625, written as 119.63.
    QTest::newRow("--at of elevations that fall")
        << QStringList{"--ends", "16,25", "--at", "119.6", "--depth-of", "20", "%IN%/elevations.txt"} << none << nothing
        << 0 << QByteArray("119.60,22.0\r\n119.63,20.0\r\n") << quiet << nothing;

    // Reports as survey programs write them, under the C locale: the decimal mark is the report's.
    QTest::newRow("a French report with thousands grouped by blanks")
        << QStringList{"--ends", "17,29", "--totals", "-", "%IN%/french.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume,Cut,Fill,Net\r\n\"0,00\",0.0,0.0,0.0,0.0\r\n\"2,50\",1112.1,1112.1,0.0,1112.1\r\n"
                      "\"5,00\",4116.7,1112.1,3004.6,-1892.4\r\n\"7,50\",6162.3,3157.7,3004.6,153.2\r\n"
                      "\"10,00\",7149.5,3157.7,3991.8,-834.1\r\n\"12,50\",19449.6,15457.8,3991.8,11466.0\r\n")
        << QStringLiteral("%IN%/french.txt: 1 warning: numbers read with a decimal comma; --checks lists them\n")
        << nothing;
    // The same volumes as in the row before, now with column ends taken from the report itself.
    // Depths keep the report's comma and are quoted for that reason, since a bare comma would
    // split the CSV field; volumes are written with the locale's point.
    QTest::newRow("a French report, its suggested ends")
        << QStringList{"--ends", "auto", "--checks", "--volumes", "-", "%IN%/french.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume\r\n\"0,00\",0.0\r\n\"2,50\",1112.1\r\n\"5,00\",4116.7\r\n"
                      "\"7,50\",6162.3\r\n\"10,00\",7149.5\r\n\"12,50\",19449.6\r\n")
        << QStringLiteral("%IN%/french.txt: numbers read with a decimal comma\n") << nothing;
    // At 2,00 the rounded parts 32.8 and 366.1 would add up to 398.9, yet the table says 398.8.
    // Sums are carried on unrounded and rounded only where they are written.
    QTest::newRow("a German report under the C locale")
        << QStringList{"--ends", "12,30", "--totals", "-", "%IN%/german.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume,Cut,Fill,Net\r\n\"0,00\",0.0,0.0,0.0,0.0\r\n\"0,50\",32.8,0.0,32.8,-32.8\r\n"
                      "\"2,00\",398.8,366.1,32.8,333.3\r\n\"2,50\",1560.8,1528.1,32.8,1495.3\r\n")
        << QStringLiteral("%IN%/german.txt: 1 warning: numbers read with a decimal comma; --checks lists them\n")
        << nothing;
    // The option outranks what the report's numbers show. Under the point "Fill Volume" of row 1
    // is no number, and the report is refused, not read with a wrong value.
    QTest::newRow("--decimal . refuses the German report's commas")
        << QStringList{"--ends", "12,30", "--decimal", ".", "--volumes", "-", "%IN%/german.txt"} << none << nothing << 1
        << none << QStringLiteral("%IN%/german.txt: No valid data in Grid ! (row 1: Fill Volume is not a number)\n")
        << nothing;
    // Only the first volume counts: 5.0, then 5.0 + 4.0 = 9.0. The fill field holds "2.0 3.0" in
    // row 1, which the checks report without refusing the table, because a fill beside a cut is
    // not used here.
    QTest::newRow("a third volume column falls into the fill field")
        << QStringList{"--ends", "auto", "--checks", "--volumes", "-", "%IN%/three.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume\r\n1.00,0.0\r\n2.00,5.0\r\n3.00,9.0\r\n")
        << QStringLiteral("%IN%/three.txt: a third volume column falls into the fill field\n"
                          "%IN%/three.txt: row 1 has both volumes (fill not counted)\n"
                          "%IN%/three.txt: row 1: Fill Volume holds two numbers: a third volume column falls into it\n"
                          "%IN%/three.txt: row 2 has both volumes (fill not counted)\n"
                          "%IN%/three.txt: row 2: Fill Volume holds two numbers: a third volume column falls into it\n")
        << nothing;

    // Without --checks, one line counts a report's warnings and names the first.
    QTest::newRow("the warnings counted without --checks")
        << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/good.txt"} << none << nothing << 0 << GoodVolumes
        << QStringLiteral("%IN%/good.txt: 1 warning: row 1 has both volumes (fill not counted); --checks lists them\n")
        << nothing;
    // The warning line comes before the refusal. Both speak of the same row, the first as a sign
    // seen in the grid and the second as the reason Calculate gave.
    QTest::newRow("several warnings counted, then the refusal")
        << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/nodata.txt"} << none << nothing << 1 << none
        << QStringLiteral(
               "%IN%/nodata.txt: 1 warning: row 1 has no volume: Calculate will refuse; --checks lists them\n"
               "%IN%/nodata.txt: No valid data in Grid ! (row 1 has no volume)\n")
        << nothing;
    // The `err` text is empty, and runRow() would remove a counting line silently. What this row
    // holds firmly is the table, with 1.25 rounded to 1.3.
    QTest::newRow("a clean report says nothing without --checks")
        << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/second.txt"} << none << nothing << 0 << SecondVolumes
        << QStringLiteral("") << nothing;
    // The comma parts a list when a point is the decimal mark, so "1,x" is read as 1 and x, and
    // the message quotes only the part that failed.
    QTest::newRow("--at x") << QStringList{"--ends", "20,35", "--at", "1,x", "%IN%/good.txt"} << none << nothing << 2
                            << none << usage("--at: \"x\" is not a depth, as in --at 117.3 --at 120") << nothing;
    // Depths are answered first and volumes after them, whatever the order of the options; among
    // themselves the depths keep the order given, 2.5 before 1.25.
    QTest::newRow("--at repeated, each kept in order")
        << QStringList{"--ends", "20,35", "--at", "2.5", "--depth-of", "15.5", "--at", "1.25,5", "%IN%/good.txt"}
        << none << nothing << 0 << QByteArray("2.50,12.4\r\n1.25,6.2\r\n5.00,18.6\r\n3.75,15.5\r\n") << quiet
        << nothing;
    // Under a decimal comma "1,25" is a single depth, so a second depth needs a second --at. The
    // answer is still written with the point of the report's depths.
    QTest::newRow("--at with the decimal comma")
        << QStringList{"--ends", "20,35", "--decimal", ",", "--at", "1,25", "--at", "5", "%IN%/good.txt"} << none
        << nothing << 0 << QByteArray("1.25,6.2\r\n5.00,18.6\r\n") << quiet << nothing;
    // Checked with the command line, before the report is opened, hence status 2 and not 1.
    QTest::newRow("--decimal x") << QStringList{"--ends", "20,35", "--decimal", "x", "--at", "1", "%IN%/good.txt"}
                                 << none << nothing << 2 << none << usage("--decimal takes , or ., not \"x\"")
                                 << nothing;
    // The answers carry no report name, so those of two reports could not be told apart.
    QTest::newRow("--at with several reports")
        << QStringList{"--ends", "20,35", "--at", "1", "%IN%/good.txt", "%IN%/second.txt"} << none << nothing << 2
        << none << usage("--at and --depth-of answer for one report, not 2") << nothing;
    // The answers of --at and --depth-of go to standard output without being asked to, so they
    // take the single place that "-" can have.
    QTest::newRow("--depth-of and --volumes - share standard output")
        << QStringList{"--ends", "20,35", "--depth-of", "1", "--volumes", "-", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("only one output can go to standard output (-)") << nothing;
    // The order of the ends is checked for each report, which makes this a failure of the report
    // with status 1, unlike an end outside 0 to 80, which is a usage error.
    QTest::newRow("column ends refused") << QStringList{"--ends", "35,20", "--volumes", "%OUT%/vol.csv",
                                                        "%IN%/good.txt"}
                                         << none << nothing << 1 << none << "%IN%/good.txt" + colsNok << nothing;
    QTest::newRow("equal column ends refused") << QStringList{"--ends", "20,20", "--intervals", "-", "%IN%/good.txt"}
                                               << none << nothing << 1 << none << "%IN%/good.txt" + colsNok << nothing;
    QTest::newRow("a missing report") << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv",
                                                     "%IN%/missing.txt"}
                                      << none << nothing << 1 << none << "%IN%/missing.txt" + openError << nothing;
    // Both outputs are missing from the result: vol.csv keeps its old bytes, and iv.csv, which
    // could have been made, is not created. A report's files are written together or not at all.
    QTest::newRow("a report that Calculate refuses leaves the earlier file")
        << QStringList{"--ends",    "20,35",         "--intervals",    "%OUT%/iv.csv",
                       "--volumes", "%OUT%/vol.csv", "%IN%/nodata.txt"}
        << none << Files{{"vol.csv", "old"}} << 1 << none << "%IN%/nodata.txt" + noData << Files{{"vol.csv", "old"}};
    // The interval table only copies the fields, so an interval without volumes is allowed. Its
    // line ends in two empty fields.
    QTest::newRow("the intervals alone need no Calculate")
        << QStringList{"--ends", "20,35", "--intervals", "-", "%IN%/nodata.txt"} << none << nothing << 0
        << QByteArray("Initial Depth,End Depth,Cut Volume,Fill Volume\r\n0.00,2.50,,\r\n2.50,,,\r\n") << quiet
        << nothing;
    // {name} becomes the report's file name without folder and suffix, so "%IN%/good.txt" gives
    // good-volumes.csv.
    QTest::newRow("two reports with {name}")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/{name}-volumes.csv", "%IN%/good.txt", "%IN%/second.txt"}
        << none << nothing << 0 << none << quiet
        << Files{{"good-volumes.csv", GoodVolumes}, {"second-volumes.csv", SecondVolumes}};
    // The messages stand in the order of the reports, and the run goes on after each refusal. One
    // failure is enough for exit status 1 even though second.csv is complete.
    QTest::newRow("a refused report, the others still done")
        << QStringList{"--ends",           "20,35",           "--volumes",      "%OUT%/{name}.csv",
                       "%IN%/missing.txt", "%IN%/nodata.txt", "%IN%/second.txt"}
        << none << nothing << 1 << none << "%IN%/missing.txt" + openError + "%IN%/nodata.txt" + noData
        << Files{{"second.csv", SecondVolumes}};
    // Found while the command line is checked, so that the second report cannot replace the first
    // one's table. The message names the option and repeats the name that was given.
    QTest::newRow("two reports without {name}")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%IN%/good.txt", "%IN%/second.txt"} << none
        << nothing << 2 << none
        << usage("with several reports, the name after --volumes needs {name}, as in --volumes "
                 "{name}-volumes.csv, not \"%OUT%/vol.csv\"")
        << nothing;
    QTest::newRow("two reports, --totals without {name}")
        << QStringList{"--ends", "20,35", "--totals", "%OUT%/t.csv", "%IN%/good.txt", "%IN%/second.txt"} << none
        << nothing << 2 << none
        << usage("with several reports, the name after --totals needs {name}, as in --totals "
                 "{name}-totals.csv, not \"%OUT%/t.csv\"")
        << nothing;
    QTest::newRow("two reports to standard output")
        << QStringList{"--ends", "20,35", "--intervals", "-", "%IN%/good.txt", "%IN%/second.txt"} << none << nothing
        << 2 << none
        << usage("with several reports, the name after --intervals needs {name}, as in --intervals "
                 "{name}-intervals.csv, not \"-\"")
        << nothing;
    // {name} does not hold the folder, so both reports lead to good.csv. The name is there in the
    // pattern, yet the files still meet, and that must be noticed before anything is written.
    QTest::newRow("two reports of one name")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/{name}.csv", "%IN%/good.txt", "%IN%/other/good.txt"}
        << none << nothing << 2 << none
        << usage("\"%OUT%/good.csv\" would be written twice: by --volumes of \"%IN%/good.txt\" and by --volumes of "
                 "\"%IN%/other/good.txt\"")
        << nothing;
    QTest::newRow("two outputs to one file")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/t.csv", "--volumes", "%OUT%/t.csv", "%IN%/good.txt"}
        << none << nothing << 2 << none
        << usage("\"%OUT%/t.csv\" would be written twice: by --intervals of \"%IN%/good.txt\" and by --volumes of "
                 "\"%IN%/good.txt\"")
        << nothing;
    QTest::newRow("two outputs to standard output")
        << QStringList{"--ends", "20,35", "--intervals", "-", "--volumes", "-", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("only one output can go to standard output (-)") << nothing;
    // After {name} is filled in, the output is the report itself. It is refused before a byte is
    // written, and status 2 says that nothing was done.
    QTest::newRow("an output over its report")
        << QStringList{"--ends", "20,35", "--volumes", "%IN%/{name}.txt", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("--volumes would write over the report \"%IN%/good.txt\"") << nothing;
    // "volume" is the beginning of a known option but not accepted for it.
    QTest::newRow("an unknown option") << QStringList{"--ends", "20,35", "--volume", "-", "%IN%/good.txt"} << none
                                       << nothing << 2 << none << usage("Unknown option 'volume'.") << nothing;
    QTest::newRow("an unknown option to the window") << QStringList{"--bogus", "%IN%/good.txt"} << none << nothing << 2
                                                     << none << usage("Unknown option 'bogus'.") << nothing;
    QTest::newRow("--ends 20") << QStringList{"--ends", "20", "--volumes", "-", "%IN%/good.txt"} << none << nothing << 2
                               << none << usage("--ends takes two column ends, as in --ends 20,35, not \"20\"")
                               << nothing;
    QTest::newRow("--ends 20,x") << QStringList{"--ends", "20,x", "--volumes", "-", "%IN%/good.txt"} << none << nothing
                                 << 2 << none
                                 << usage("--ends: \"x\" is not a column end (a whole number from 0 to 80)") << nothing;
    // A number outside the range has a message of its own, apart from text that is no whole number
    // at all, as in the row above.
    QTest::newRow("--ends beyond 80") << QStringList{"--ends", "20,81", "--volumes", "-", "%IN%/good.txt"} << none
                                      << nothing << 2 << none
                                      << usage("--ends: 81 lies outside the column ends 0 to 80") << nothing;
    // 0 and 80 are allowed. With the first end at 0 the depth field is empty, and with the second
    // at 80 the whole line falls into the cut field, so the fill is empty as well. Fill Grid
    // copies it without judging.
    QTest::newRow("--ends at both limits")
        << QStringList{"--ends", "0,80", "--intervals", "-", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray(
               "Initial Depth,End Depth,Cut Volume,Fill Volume\r\n,,0.00 > 2.50              12.40       3.10,\r\n"
               ",,2.50 > 5.00                          6.20,\r\n,,,\r\n")
        << quiet << nothing;
    // Written with "=" as one argument; as two, the "-1,20" would look like an option of its own.
    QTest::newRow("--ends below 0") << QStringList{"--ends=-1,20", "--volumes", "-", "%IN%/good.txt"} << none << nothing
                                    << 2 << none << usage("--ends: -1 lies outside the column ends 0 to 80") << nothing;
    // The list in the message is in a fixed order and names each option that makes the column ends
    // useful. A new kind of output changes this text here and in the same row for "auto".
    QTest::newRow("--ends without an output")
        << QStringList{"--ends", "20,35", "%IN%/good.txt"} << none << nothing << 2 << none
        << usage("--ends needs --intervals, --volumes, --totals, --bands, --stage-storage, --chart, --pdf, --at, "
                 "--depth-of or --checks")
        << nothing;
    QTest::newRow("no report") << QStringList{"--volumes", "-"} << none << nothing << 2 << none
                               << usage("no report given") << nothing;
    QTest::newRow("--version") << QStringList{"--version"} << none << nothing << 0 << QByteArray("Tarvel 1.1.0\n")
                               << quiet << nothing;

    // The checks: warnings after the report's path, before any message; the exit status stays.
    QTest::newRow("--checks alone: both volumes in a row")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/good.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/good.txt: row 1 has both volumes (fill not counted)\n") << nothing;
    // Column 28 cuts through the "12.40" at columns 26 to 30. The cut field holds "12." and so
    // counts 12.0, and the fill field "40" and "3.10", which looks like two volumes. The suggested
    // 18 and 33 are the middles of the two gaps.
    QTest::newRow("--checks with a table: a cut, then the intervals' warnings")
        << QStringList{"--ends", "20,28", "--checks", "--volumes", "-", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume\r\n0.00,0.0\r\n2.50,12.0\r\n5.00,18.2\r\n")
        << QStringLiteral("%IN%/good.txt: End Column 2 at 28 cuts 1 line: 1\n"
                          "%IN%/good.txt: --ends 18,33 divides every line\n"
                          "%IN%/good.txt: row 1 has both volumes (fill not counted)\n"
                          "%IN%/good.txt: row 1: Fill Volume holds two numbers: a third volume column falls into it\n")
        << nothing;
    QTest::newRow("--checks names the lines that loading split at a comma")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/split.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/split.txt: 1 line was split at a comma and lost its rest: 1\n") << nothing;
    // The answers beyond the volume table, of good.txt: 12.40 cut beside 3.10 fill from 0.00 to
    // 2.50, then 6.20 fill to 5.00.
    const QByteArray factoredHeader = "Depth,Volume,Cut,Fill,Net,Cut \xc3\x97 factor,Fill \xc3\x97 factor,Net \xc3\x97 "
                                      "factors\r\n";
    // 3.10 x 1.25 = 3.875 and 9.30 x 1.25 = 11.625; the nets 8.525 and 0.775.
    QTest::newRow("--fill-factor beside the totals")
        << QStringList{"--ends", "20,35", "--totals", "-", "--fill-factor", "1.25", "%IN%/good.txt"} << none << nothing
        << 0
        << factoredHeader
               + "0.00,0.0,0.0,0.0,0.0,0.0,0.0,0.0\r\n2.50,12.4,12.4,3.1,9.3,12.4,3.9,8.5\r\n"
                 "5.00,18.6,12.4,9.3,3.1,12.4,11.6,0.8\r\n"
        << quiet << nothing;
    // 3.10 x 1.25 + 6.20 x 1.1 = 10.695.
    QTest::newRow("--fill-factor per depth range")
        << QStringList{"--ends", "20,35", "--totals", "-", "--fill-factor", "0-2.5:1.25,2.5-:1.1", "%IN%/good.txt"}
        << none << nothing << 0
        << factoredHeader
               + "0.00,0.0,0.0,0.0,0.0,0.0,0.0,0.0\r\n2.50,12.4,12.4,3.1,9.3,12.4,3.9,8.5\r\n"
                 "5.00,18.6,12.4,9.3,3.1,12.4,10.7,1.7\r\n"
        << quiet << nothing;
    // A factor of 1 leaves out the three factor columns, and the result is the plain totals table
    // to the last byte.
    QTest::newRow("factors of 1 change no byte")
        << QStringList{"--ends", "20,35", "--totals", "-", "--cut-factor", "1.0", "--fill-factor", "1", "%IN%/good.txt"}
        << none << nothing << 0
        << QByteArray("Depth,Volume,Cut,Fill,Net\r\n0.00,0.0,0.0,0.0,0.0\r\n2.50,12.4,12.4,3.1,9.3\r\n"
                      "5.00,18.6,12.4,9.3,3.1\r\n")
        << quiet << nothing;
    QTest::newRow("a factor that is not a number")
        << QStringList{"--ends", "20,35", "--totals", "-", "--fill-factor", "30%", "%IN%/good.txt"} << none << nothing
        << 2 << none << usage("--fill-factor: \"30%\" is not a factor: a factor is a number above zero, as in 1.25")
        << nothing;
    QTest::newRow("a factor of zero")
        << QStringList{"--ends", "20,35", "--totals", "-", "--cut-factor", "0", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("--cut-factor: \"0\" is not a factor: a factor is a number above zero, as in 1.25") << nothing;
    QTest::newRow("a factor without an output it changes")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--cut-factor", "1.1", "%IN%/good.txt"} << none << nothing
        << 2 << none << usage("--cut-factor needs --totals or --pdf") << nothing;
    // Ranges 0-3 and 2- share the depths from 2 to 3, where two factors would apply. The ranges
    // are well formed, so this is a refusal of the report with status 1 and t.csv is not created.
    QTest::newRow("ranges that overlap refuse the report")
        << QStringList{"--ends", "20,35", "--totals", "%OUT%/t.csv", "--cut-factor", "0-3:1.1,2-:1.2", "%IN%/good.txt"}
        << none << nothing << 1 << none << QStringLiteral("%IN%/good.txt: the cut factor's ranges 0-3 and 2- overlap\n")
        << nothing;
    // 12.40 and 3.10 shared by the tenths of 2.50, then 6.20 over the next 2.50.
    QTest::newRow("--bands at a step")
        << QStringList{"--ends", "20,35", "--bands", "%OUT%/{name}-bands.csv", "--band-step", "1", "%IN%/good.txt"}
        << none << nothing << 0 << none << quiet
        << Files{{"good-bands.csv", "Band from,Band to,Cut,Fill,Net,Volume\r\n0.00,1.00,5.0,1.2,3.7,5.0\r\n"
                                    "1.00,2.00,5.0,1.2,3.7,5.0\r\n2.00,3.00,2.5,1.9,0.6,3.7\r\n"
                                    "3.00,4.00,0.0,2.5,-2.5,2.5\r\n4.00,5.00,0.0,2.5,-2.5,2.5\r\n"}};
    // The edges are put in order before use: 5,0,2.5 gives the bands 0.00 to 2.50 and 2.50 to
    // 5.00. They fall on the report's own depths, so each band shows one interval unshared.
    QTest::newRow("--bands between edges")
        << QStringList{"--ends", "20,35", "--bands", "-", "--band-edges", "5,0,2.5", "%IN%/good.txt"} << none << nothing
        << 0
        << QByteArray("Band from,Band to,Cut,Fill,Net,Volume\r\n0.00,2.50,12.4,3.1,9.3,12.4\r\n"
                      "2.50,5.00,0.0,6.2,-6.2,6.2\r\n")
        << quiet << nothing;
    QTest::newRow("--bands without its bands")
        << QStringList{"--ends", "20,35", "--bands", "-", "%IN%/good.txt"} << none << nothing << 2 << none
        << usage("--bands needs --band-edges or --band-step") << nothing;
    QTest::newRow("--band-step of zero")
        << QStringList{"--ends", "20,35", "--bands", "-", "--band-step", "0", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("--band-step: \"0\" is not a step (a depth above zero), as in --band-step 1.5") << nothing;
    // Both would define the same bands, so the pair is refused whether or not the two agree.
    QTest::newRow("--band-edges and --band-step")
        << QStringList{"--ends", "20,35", "--bands", "-", "--band-step", "1", "--band-edges", "0,1", "%IN%/good.txt"}
        << none << nothing << 2 << none << usage("give --band-edges or --band-step, not both") << nothing;
    QTest::newRow("--band-edges without --bands")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--band-edges", "0,1", "%IN%/good.txt"} << none << nothing
        << 2 << none << usage("--band-edges needs --bands or --pdf") << nothing;
    QTest::newRow("bands of a report whose depths give no answers")
        << QStringList{"--ends", "20,35", "--bands", "%OUT%/b.csv", "--band-step", "1", "%IN%/backwards.txt"} << none
        << nothing << 1 << none << QStringLiteral("%IN%/backwards.txt: row 2 starts above the end of row 1\n")
        << nothing;
    // Counted from the last depth, where nothing lies below. At 4.00 it is 1/2.5 of 6.20 = 2.48,
    // written 2.5; at 2.00 it is 6.20 + 12.40 x 0.2 = 8.68, written 8.7. The last line holds the
    // whole 18.6.
    QTest::newRow("--stage-storage from the bottom up")
        << QStringList{"--ends", "20,35", "--stage-storage", "-", "--stage-step", "1", "%IN%/good.txt"} << none
        << nothing << 0
        << QByteArray("Depth,Storage\r\n5.00,0.0\r\n4.00,2.5\r\n3.00,5.0\r\n2.00,8.7\r\n1.00,13.6\r\n"
                      "0.00,18.6\r\n")
        << quiet << nothing;
    QTest::newRow("--stage-storage without its step")
        << QStringList{"--ends", "20,35", "--stage-storage", "-", "%IN%/good.txt"} << none << nothing << 2 << none
        << usage("--stage-storage needs --stage-step, as in --stage-step 0.1") << nothing;
    QTest::newRow("--stage-step without --stage-storage")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--stage-step", "1", "%IN%/good.txt"} << none << nothing
        << 2 << none << usage("--stage-step needs --stage-storage") << nothing;
    // Each line is the total less what lies above: 18.6 - 12.4 = 6.2 at 2.50. The order of the
    // depths stays as in the ordinary table.
    QTest::newRow("--from-bottom: what lies below each depth")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--from-bottom", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray("Depth,Volume\r\n0.00,18.6\r\n2.50,6.2\r\n5.00,0.0\r\n") << quiet << nothing;
    // Above 1.25 lie 6.2 of the 18.6, so 12.4 remain. Without the option the same question gives
    // 6.2.
    QTest::newRow("--from-bottom answers")
        << QStringList{"--ends", "20,35", "--at", "1.25", "--from-bottom", "%IN%/good.txt"} << none << nothing << 0
        << QByteArray("1.25,12.4\r\n") << quiet << nothing;
    QTest::newRow("--from-bottom without an output it changes")
        << QStringList{"--ends", "20,35", "--intervals", "-", "--from-bottom", "%IN%/good.txt"} << none << nothing << 2
        << none << usage("--from-bottom needs --volumes, --totals, --chart, --pdf, --at or --depth-of") << nothing;
    // The report's own printed total, after Calculate: all of it with --checks, what differs
    // among the warnings without.
    QTest::newRow("--checks sets the report's own total beside the totals")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/totalled.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/totalled.txt: The report's own total 12.40 agrees with the cut total\n"
                          "%IN%/totalled.txt: The report's total 6.70 differs from the fill total 6.20 by 0.50 "
                          "(line 3)\n")
        << nothing;
    // Only the differing fill total counts as a warning here; the line that the cut agrees is good
    // news and left for --checks. The run still succeeds, and the table is computed from the rows
    // and not from the printed total.
    QTest::newRow("a printed total that differs counts as a warning")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/v.csv", "%IN%/totalled.txt"} << none << nothing << 0
        << none
        << QStringLiteral("%IN%/totalled.txt: 1 warning: The report's total 6.70 differs from the fill total 6.20 by "
                          "0.50 (line 3); --checks lists them\n")
        << Files{{"v.csv", "Depth,Volume\r\n0.00,0.0\r\n2.50,12.4\r\n5.00,18.6\r\n"}};
    QTest::newRow("--checks of a clean report says nothing")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/second.txt"} << none << nothing << 0 << none << quiet
        << nothing;
    // With --checks each warning has its own line, and that of nodata.txt stands before its
    // refusal. second.txt has nothing to say and leaves no line between the two other reports.
    QTest::newRow("--checks of several reports, one refused")
        << QStringList{"--ends",           "20,35",           "--checks",        "--volumes",
                       "%OUT%/{name}.csv", "%IN%/nodata.txt", "%IN%/second.txt", "%IN%/missing.txt"}
        << none << nothing << 1 << none
        << "%IN%/nodata.txt: row 1 has no volume: Calculate will refuse\n%IN%/nodata.txt" + noData + "%IN%/missing.txt"
               + openError
        << Files{{"second.csv", SecondVolumes}};
    // With the ends out of order there is no grid to check, so the refusal stands alone without
    // any warnings.
    QTest::newRow("--checks with column ends out of order")
        << QStringList{"--ends", "35,20", "--checks", "%IN%/good.txt"} << none << nothing << 1 << none
        << "%IN%/good.txt" + colsNok << nothing;

    // --ends auto: each report's own suggestion; settings.ini is not read.
    QTest::newRow("--ends auto") << QStringList{"--ends", "auto", "--intervals", "-", "%IN%/good.txt"}
                                 << settingsKey(1, "81") << nothing << 0 << GoodIntervals << quiet << nothing;
    // The two reports need different ends, good.txt about 20 and 35 and wide.txt about 40 and 60.
    // Both tables come out right only if the suggestion is made anew for each report.
    QTest::newRow("--ends auto, each report on its own")
        << QStringList{"--ends", "auto", "--volumes", "%OUT%/{name}.csv", "%IN%/good.txt", "%IN%/wide.txt"} << none
        << nothing << 0 << none << quiet
        << Files{{"good.csv", GoodVolumes}, {"wide.csv", "Depth,Volume\r\n1.00,0.0\r\n2.00,5.5\r\n"}};
    // In nogap.txt the first line is blank at columns 12 to 14 and the second only at column 16,
    // so no column is free in both. Guessing would split a number, and the report is refused.
    QTest::newRow("--ends auto refuses a report without a suggestion, and goes on")
        << QStringList{"--ends", "auto", "--volumes", "%OUT%/{name}.csv", "%IN%/nogap.txt", "%IN%/second.txt"} << none
        << nothing << 1 << none
        << QStringLiteral("%IN%/nogap.txt: No pair of column ends divides every line: line 2 runs across the gap\n")
        << Files{{"second.csv", SecondVolumes}};
    // The suggested ends cut nothing, so of the warnings only the one about the row itself is
    // left.
    QTest::newRow("--ends auto with --checks")
        << QStringList{"--ends", "auto", "--checks", "%IN%/good.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/good.txt: row 1 has both volumes (fill not counted)\n") << nothing;
    // With 9 as the first end, row 1 ends at "2." and row 2 still starts at 2.50, hence the 0.50
    // between them. The rest "50" of each end depth falls into the cut field, which gives row 2
    // both volumes.
    QTest::newRow("--checks: the suggestion after both cuts")
        << QStringList{"--ends", "9,27", "--checks", "%IN%/good.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/good.txt: End Column 1 at 9 cuts 2 lines: 1, 2\n"
                          "%IN%/good.txt: End Column 2 at 27 cuts 1 line: 1\n"
                          "%IN%/good.txt: --ends 18,33 divides every line\n"
                          "%IN%/good.txt: row 1 has both volumes (fill not counted)\n"
                          "%IN%/good.txt: row 1: Cut Volume is not a number: Calculate will refuse\n"
                          "%IN%/good.txt: row 1: Fill Volume holds two numbers: a third volume column falls into it\n"
                          "%IN%/good.txt: row 2 starts 0.50 below row 1\n"
                          "%IN%/good.txt: row 2 has both volumes (fill not counted)\n")
        << nothing;
    // The column ends' warnings in the order the signs give them: End Column 1, the tabs, then the
    // ends the report's lines suggest.
    QTest::newRow("--checks: a cut, the tabs, then the suggestion")
        << QStringList{"--ends", "14,30", "--checks", "%IN%/tabs.txt"} << none << nothing << 0 << none
        << QStringLiteral("%IN%/tabs.txt: End Column 1 at 14 cuts 2 lines: 1, 2\n"
                          "%IN%/tabs.txt: 2 lines hold tabs, each counted as one character: 1, 2\n"
                          "%IN%/tabs.txt: --ends 15,21 divides every line\n"
                          "%IN%/tabs.txt: row 1: Cut Volume is not a number: Calculate will refuse\n"
                          "%IN%/tabs.txt: row 2: Cut Volume is not a number: Calculate will refuse\n")
        << nothing;
    QTest::newRow("--ends auto without an output")
        << QStringList{"--ends", "auto", "%IN%/good.txt"} << none << nothing << 2 << none
        << usage("--ends needs --intervals, --volumes, --totals, --bands, --stage-storage, --chart, "
                 "--pdf, --at, --depth-of or --checks")
        << nothing;

    // The column ends without --ends: as start-up leaves them.
    QTest::newRow("column ends from settings.ini beside the program")
        << QStringList{"--intervals", "-", "%IN%/good.txt"} << s2035 << nothing << 0 << GoodIntervals << quiet
        << nothing;
    // A null array: no settings file is made. Its absence is an ordinary state and must not cause
    // a message.
    QTest::newRow("no settings.ini: 40 and 60, no message")
        << QStringList{"--intervals", "-", "%IN%/wide.txt"} << QByteArray() << nothing << 0 << WideIntervals << quiet
        << nothing;
    // Zero must not be taken for "not set". The depth field is then empty, and everything up to
    // column 35 goes into the cut field.
    QTest::newRow("a stored 0 is a column end")
        << QStringList{"--intervals", "-", "%IN%/good.txt"} << settingsKey(1, "0") + settingsKey(2, "35") << nothing
        << 0
        << QByteArray("Initial Depth,End Depth,Cut Volume,Fill Volume\r\n,,0.00 > 2.50              12.40,3.10\r\n"
                      ",,2.50 > 5.00,6.20\r\n,,,\r\n")
        << quiet << nothing;
    // 81 lies outside the column ends, so the file as a whole is refused and the valid 20 beside
    // it is not used either. The message names the file and no report.
    QTest::newRow("settings.ini that fails to load")
        << QStringList{"--volumes", "%OUT%/vol.csv", "%IN%/good.txt"} << settingsKey(1, "20") + settingsKey(2, "81")
        << nothing << 1 << none
        << QStringLiteral("%BIN%/settings.ini: There is an error in the ...\\settings.ini file \n") << nothing;
    // The stored 81 would fail the run if the file were read, so success shows that --ends makes
    // the program leave it alone.
    QTest::newRow("--ends over settings.ini")
        << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/good.txt"} << settingsKey(1, "81") << nothing << 0
        << GoodVolumes << quiet << nothing;

    // The chart.
    QTest::newRow("chart as PNG at the chart window's size")
        << QStringList{"--ends", "20,35", "--chart", "%OUT%/chart.png", "%IN%/good.txt"} << none << nothing << 0 << none
        << quiet << Files{{"chart.png", "png 377x313"}};
    // The suffix is matched without regard to case, and the output keeps the spelling given,
    // "good.SVG".
    QTest::newRow("chart as SVG at a size given, for two reports")
        << QStringList{"--ends",       "20,35",   "--chart",       "%OUT%/{name}.SVG",
                       "--chart-size", "800x600", "%IN%/good.txt", "%IN%/second.txt"}
        << none << nothing << 0 << none << quiet << Files{{"good.SVG", "svg 800x600"}, {"second.SVG", "svg 800x600"}};
    QTest::newRow("no chart for a report that Calculate refuses")
        << QStringList{"--ends", "20,35", "--chart", "%OUT%/chart.png", "%IN%/nodata.txt"} << none << nothing << 1
        << none << "%IN%/nodata.txt" + noData << nothing;
    QTest::newRow("--chart-size too small")
        << QStringList{"--ends", "20,35", "--chart", "-", "--chart-size", "10x10", "%IN%/good.txt"} << none << nothing
        << 2 << none
        << usage("--chart-size takes a width and a height from 16 to 8000 pixels, "
                 "as in --chart-size 800x600, not \"10x10\"")
        << nothing;
    // 16 is the smallest value allowed in each direction, and the picture has exactly that size.
    // The rows after this one try the largest and then the values just outside.
    QTest::newRow("--chart-size of the smallest chart")
        << QStringList{"--ends", "20,35", "--chart", "%OUT%/chart.png", "--chart-size", "16x16", "%IN%/good.txt"}
        << none << nothing << 0 << none << quiet << Files{{"chart.png", "png 16x16"}};
    // Made as SVG, since a picture of 8000 x 8000 pixels would need hundreds of megabytes of
    // memory just to be compared.
    QTest::newRow("--chart-size of the largest chart")
        << QStringList{"--ends", "20,35", "--chart", "%OUT%/chart.svg", "--chart-size", "8000x8000", "%IN%/good.txt"}
        << none << nothing << 0 << none << quiet << Files{{"chart.svg", "svg 8000x8000"}};
    // Each size breaks one limit in one direction and keeps the other direction within its limits,
    // so both the width and the height are checked at both ends.
    for (const char *size : {"15x16", "16x15", "8001x600", "600x8001"}) {
        QTest::addRow("--chart-size %s", size)
            << QStringList{"--ends", "20,35", "--chart", "-", "--chart-size", size, "%IN%/good.txt"} << none << nothing
            << 2 << none
            << usage(QStringLiteral("--chart-size takes a width and a height from 16 to 8000 pixels, as in "
                                    "--chart-size 800x600, not \"%1\"")
                         .arg(size))
            << nothing;
    }
    // The PDF report: the heading with its summary and the totals, the warnings of the checks
    // without --checks, the table with the totals beside it.
    const auto pdf = [&](const QString &report, const QString &summary, const QStringList &warnings,
                         const QStringList &rows) {
        // Gives the expected lines of one page from top to bottom. The folder and the date stay as
        // placeholders until runRow() knows them. `warnings` may be empty, and then no heading for
        // them is expected.
        return pdfText(QStringList{report, "%IN%/" + report,
                                   "End Column 1: 20 End Column 2: 35 Date: %TODAY% Tarvel 1.1.0", summary}
                       + warnings + QStringList{"Depth Volume Cut Fill Net"} + rows
                       + QStringList{report + " page 1 of 1"});
    };
    // The summary repeats the last row of the table. Total 18.6 counts row 1 by its cut alone,
    // while the fill 3.1 + 6.2 = 9.3 counts both, so the net is 12.4 - 9.3 = 3.1.
    const QByteArray goodPdf = pdf("good.txt", "2 intervals from 0.00 to 5.00, total 18.6, cut 12.4, fill 9.3, net 3.1",
                                   {"Warnings", "\u2022 row 1 has both volumes (fill not counted)"},
                                   {"0.00 0.0 0.0 0.0 0.0", "2.50 12.4 12.4 3.1 9.3", "5.00 18.6 12.4 9.3 3.1"});
    // "1 interval" in the singular, and no warnings. The printed numbers are rounded from 1.25.
    const QByteArray secondPdf = pdf("second.txt",
                                     "1 interval from 7.00 to 8.00, total 1.3, cut 1.3, fill 0.0, net 1.3", {},
                                     {"7.00 0.0 0.0 0.0 0.0", "8.00 1.3 1.3 0.0 1.3"});
    QTest::newRow("a good report as a PDF, with the warnings of the checks")
        << QStringList{"--ends", "20,35", "--pdf", "%OUT%/report.pdf", "%IN%/good.txt"} << none
        << Files{{"report.pdf", "old"}} << 0 << none << quiet << Files{{"report.pdf", goodPdf}};
    // The `out` column starts with "pdf:", so runRow() compares the text of what came through the
    // pipe. Any other byte on standard output would spoil the document.
    QTest::newRow("a PDF to standard output") << QStringList{"--ends", "20,35", "--pdf", "-", "%IN%/good.txt"} << none
                                              << nothing << 0 << goodPdf << quiet << nothing;
    // Two kinds of output for each report in one run, with each report's files named from its own
    // {name}.
    QTest::newRow("two reports as PDFs with {name}, beside their tables")
        << QStringList{"--ends",           "20,35",         "--pdf",          "%OUT%/{name}.pdf", "--volumes",
                       "%OUT%/{name}.csv", "%IN%/good.txt", "%IN%/second.txt"}
        << none << nothing << 0 << none << quiet
        << Files{{"good.pdf", goodPdf},
                 {"good.csv", GoodVolumes},
                 {"second.pdf", secondPdf},
                 {"second.csv", SecondVolumes}};
    QTest::newRow("two reports to one PDF")
        << QStringList{"--ends", "20,35", "--pdf", "%OUT%/report.pdf", "%IN%/good.txt", "%IN%/second.txt"} << none
        << nothing << 2 << none
        << usage("with several reports, the name after --pdf needs {name}, as in --pdf {name}.pdf, not "
                 "\"%OUT%/report.pdf\"")
        << nothing;
    // The PDF shows the totals, so it needs Calculate. No file is left, not even an empty one.
    QTest::newRow("no PDF for a report that Calculate refuses")
        << QStringList{"--ends", "20,35", "--pdf", "%OUT%/report.pdf", "%IN%/nodata.txt"} << none << nothing << 1
        << none << "%IN%/nodata.txt" + noData << nothing;
    // "file" is a plain file used as if it were a folder. That fails for root too, unlike a folder
    // without write permission, and its contents must still be there afterwards.
    QTest::newRow("a PDF in a folder that cannot be written")
        << QStringList{"--ends", "20,35", "--pdf", "%OUT%/file/report.pdf", "%IN%/good.txt"} << none
        << Files{{"file", "plain"}} << 1 << none << "%OUT%/file/report.pdf" + saveError << Files{{"file", "plain"}};
    QTest::newRow("--chart-size without --chart")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--chart-size", "800x600", "%IN%/good.txt"} << none
        << nothing << 2 << none << usage("--chart-size needs --chart") << nothing;

    // Bad input: each gets its message and its exit status; nothing is half-written or lost.
    QTest::newRow("a report that is a folder")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%IN%/folder.txt"} << none << nothing << 1
        << none << "%IN%/folder.txt" + openFolder << nothing;
    // The bytes of binary.bin include ">" and line ends, so there are lines to divide and the
    // report gets as far as Calculate, where the fields turn out to be no numbers.
    QTest::newRow("a binary report") << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%IN%/binary.bin"}
                                     << none << nothing << 1 << none
                                     << "%IN%/binary.bin: No valid data in Grid ! (row 1: Cut Volume is not a number)\n"
                                     << nothing;
    // Random bytes hold a ">" and an LF about once in 256 bytes each, so lines to divide pass the
    // limit early in the 50 MB. The message must come for the limit and not after some longer
    // struggle with the fields.
    QTest::newRow("50 MB of noise") << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%NOISE%"} << none
                                    << nothing << 1 << none << "%NOISE%: Too many lines: max.= 32765\n"
                                    << nothing;
    QTest::newRow("an output in a folder that cannot be written")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/file/vol.csv", "%IN%/good.txt"} << none
        << Files{{"file", "plain"}} << 1 << none << "%OUT%/file/vol.csv" + saveError << Files{{"file", "plain"}};
    // Something inside the folder shows that it was neither emptied nor replaced.
    QTest::newRow("an output that is an existing folder")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/folder", "%IN%/good.txt"} << none
        << Files{{"folder/", {}}, {"folder/kept.csv", "kept"}} << 1 << none << "%OUT%/folder" + saveFolder
        << Files{{"folder/", {}}, {"folder/kept.csv", "kept"}};

    // The folders of an output are created where they are missing, as in the README's example.
    QTest::newRow("missing output folders are created") << QStringList{"--ends",       "20,35",
                                                                       "--volumes",    "%OUT%/out/{name}-volumes.csv",
                                                                       "--chart",      "%OUT%/out/charts/{name}.png",
                                                                       "%IN%/good.txt"}
                                                        << none << nothing << 0 << none << quiet
                                                        << Files{{"out/", {}},
                                                                 {"out/good-volumes.csv", GoodVolumes},
                                                                 {"out/charts/", {}},
                                                                 {"out/charts/good.png", "png 377x313"}};
    // Making "new/deeper" succeeds before the second output fails. The folders made for the run
    // are then taken away again, and the listing must be the same as before.
    QTest::newRow("created folders go again when the report's files fail")
        << QStringList{"--ends",       "20,35",
                       "--intervals",  "%OUT%/new/deeper/iv.csv",
                       "--volumes",    "%OUT%/file/vol.csv",
                       "%IN%/good.txt"}
        << none << Files{{"file", "plain"}} << 1 << none << "%OUT%/file/vol.csv" + saveError
        << Files{{"file", "plain"}};
    // The link points to a folder that does not exist. Creating it would make something at a place
    // the user did not name, so the run fails and "nowhere" must not appear.
    QTest::newRow("no folder created through a dangling symlink")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/gone/vol.csv", "%IN%/good.txt"} << none
        << Files{{"gone@", "nowhere/folder"}} << 1 << none << "%OUT%/gone/vol.csv" + saveMissing
        << Files{{"gone@", "nowhere/folder"}};
    QTest::newRow("no folder created for an output that is a dangling symlink")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/link.csv", "%IN%/good.txt"} << none
        << Files{{"link.csv@", "nowhere/t.csv"}} << 1 << none << "%OUT%/link.csv" + saveMissing
        << Files{{"link.csv@", "nowhere/t.csv"}};
    // ".." after a symlink leads to the parent of where it points, for the folders created as for
    // the file saved (the folder used to be made beside the link, and kept when the run failed).
    const Files deepLink{{"sl@", "deep/er"}, {"deep/", {}}, {"deep/er/", {}}};
    QTest::newRow("a folder created through a symlink and ..")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/sl/../x/iv.csv", "%IN%/good.txt"} << none << deepLink
        << 0 << none << quiet << with(deepLink, {{"deep/x/", {}}, {"deep/x/iv.csv", GoodIntervals}});
    // The folder made was deep/x, behind the link, and that is the one to be removed; deep and
    // deep/er were there before and stay.
    QTest::newRow("a folder created through a symlink and .. goes again when the report fails")
        << QStringList{"--ends",       "20,35",
                       "--intervals",  "%OUT%/sl/../x/iv.csv",
                       "--volumes",    "%OUT%/file/vol.csv",
                       "%IN%/good.txt"}
        << none << with(deepLink, {{"file", "plain"}}) << 1 << none << "%OUT%/file/vol.csv" + saveError
        << with(deepLink, {{"file", "plain"}});
    // Outputs that meet only through a folder the run creates are found out after it is created,
    // whichever comes first (the second used to replace the first, and the run succeeded).
    QTest::newRow("two outputs that meet through a folder the run creates")
        << QStringList{"--ends",    "20,35",           "--intervals",  "%OUT%/out/a.csv",
                       "--volumes", "%OUT%/lnk/a.csv", "%IN%/good.txt"}
        << none << Files{{"lnk@", "out"}} << 1 << none
        << "%OUT%/lnk/a.csv: There is an error saving the file ! (it is the same file as \"%OUT%/out/a.csv\")\n"
        << Files{{"lnk@", "out"}};
    // The same two files with their roles changed: the message speaks of whichever output comes
    // second and names the first in brackets. The created folder "out" goes again, so the link
    // dangles as it did before.
    QTest::newRow("two outputs that meet through a folder the run creates, the link first")
        << QStringList{"--ends",    "20,35",           "--intervals",  "%OUT%/lnk/a.csv",
                       "--volumes", "%OUT%/out/a.csv", "%IN%/good.txt"}
        << none << Files{{"lnk@", "out"}} << 1 << none
        << "%OUT%/out/a.csv: There is an error saving the file ! (it is the same file as \"%OUT%/lnk/a.csv\")\n"
        << Files{{"lnk@", "out"}};
    // A file of the kernel's is no file that can be saved (the message used to say it did not
    // exist).
    QTest::newRow("an output in /proc")
        << QStringList{"--ends", "20,35", "--volumes", "/proc/version", "%IN%/good.txt"} << none << nothing << 1 << none
        << QStringLiteral("/proc/version: There is an error saving the file ! (no file can be saved in the "
                          "kernel's /proc)\n")
        << nothing;

    // The chart is the picture its name says.
    QTest::newRow("--chart .jpg") << QStringList{"--ends", "20,35", "--chart", "%OUT%/c.jpg", "%IN%/good.txt"} << none
                                  << nothing << 0 << none << quiet << Files{{"c.jpg", "jpg 377x313"}};
    // Upper case and the longer spelling both choose JPEG; the file keeps the name as typed.
    QTest::newRow("--chart .JPEG") << QStringList{"--ends", "20,35", "--chart", "%OUT%/c.JPEG", "%IN%/good.txt"} << none
                                   << nothing << 0 << none << quiet << Files{{"c.JPEG", "jpg 377x313"}};
    QTest::newRow("--chart .svg") << QStringList{"--ends", "20,35", "--chart", "%OUT%/c.svg", "%IN%/good.txt"} << none
                                  << nothing << 0 << none << quiet << Files{{"c.svg", "svg 377x313"}};
    QTest::newRow("--chart .png") << QStringList{"--ends", "20,35", "--chart", "%OUT%/c.png", "%IN%/good.txt"} << none
                                  << nothing << 0 << none << quiet << Files{{"c.png", "png 377x313"}};
    // A name without a suffix says nothing about the picture, and PNG is the choice then.
    QTest::newRow("--chart without a suffix") << QStringList{"--ends", "20,35", "--chart", "%OUT%/c", "%IN%/good.txt"}
                                              << none << nothing << 0 << none << quiet << Files{{"c", "png 377x313"}};
    // Suffixes that name another format are refused with the command line, and no PNG is written
    // under a wrong name. The message repeats the name as given, with {name} not filled in.
    for (const char *name : {"c.gif", "c.pdf", "{name}.tiff"}) {
        QTest::addRow("--chart %s", name)
            << QStringList{"--ends", "20,35", "--chart", QStringLiteral("%OUT%/") + name, "%IN%/good.txt"} << none
            << nothing << 2 << none
            << usage(QStringLiteral("--chart writes the picture its name ends in: .png, .svg, .jpg or .jpeg, not "
                                    "\"%OUT%/%1\"")
                         .arg(name))
            << nothing;
    }

    // The window needs a display; the batch does not.
    QTest::newRow("the window without a display") << QStringList{"%IN%/good.txt"} << none << nothing << 1 << none
                                                  << "tarvel: cannot open the display (DISPLAY is not set)\n"
                                                  << nothing;
}

// The rows here need nothing beyond arguments and files, so an empty Feed goes along: standard
// input at its end, no FIFO and no limits.
void TestCommandLine::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(Files, before);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(Files, after);
    runRow(arguments, settings, before, Feed{}, exitCode, out, err, after);
}

void TestCommandLine::runRow(const QStringList &arguments, const QByteArray &settings, const Files &before,
                             const Feed &feed, int exitCode, const QByteArray &out, const QString &err,
                             const Files &after)
{
    // Each row has fresh folders that vanish afterwards. "in" and "out" lie side by side, so
    // reports do not show up in the listing of the outputs, and the FIFO's spare name has room
    // above "out".
    QTemporaryDir work;
    const QString in = work.filePath("in");
    const QString outFolder = work.filePath("out");
    // folder.txt is a folder with the name of a report, for the row that gives one as input.
    QVERIFY(QDir().mkpath(in + "/other") && QDir().mkpath(in + "/folder.txt") && QDir().mkpath(outFolder));
    QByteArray binary;
    // 64 times all the byte values from 0 to 255, 16,384 bytes in all: zero bytes, control
    // characters, line ends and ">" are among them.
    for (int k = 0; k < 64 * 256; ++k)
        binary.append(char(k % 256));
    // All reports are written for each row, whether it uses them or not, so that a row can name
    // any of them. They are written as bytes, with their own line ends and encodings.
    const Files reports{{"good.txt", GoodReport},
                        {"other/good.txt", GoodReport},
                        {"second.txt", SecondReport},
                        {"nodata.txt", NoDataReport},
                        {"wide.txt", WideReport},
                        {"empty.txt", QByteArray()},
                        {"binary.bin", binary},
                        {"split.txt", SplitReport},
                        {"nogap.txt", NoGapReport},
                        {"badfill.txt", BadFillReport},
                        {"backwards.txt", BackwardsReport},
                        {"gap.txt", GapReport},
                        {"elevations.txt", ElevationsReport},
                        {"french.txt", SurveyReports::French},
                        {"german.txt", SurveyReports::German},
                        {"three.txt", ThreeColumnReport},
                        {"tabs.txt", TabsReport},
                        {"totalled.txt", TotalledReport}};
    for (auto it = reports.cbegin(); it != reports.cend(); ++it)
        QVERIFY(TestFiles::write(in + "/" + it.key(), it.value()));
    // The settings file of the previous row would otherwise decide the column ends of this one.
    // remove takes a symlink away and leaves its target.
    QFile::remove(settingsPath());
    // "@" at the start asks for a symlink to the rest of the text. Otherwise null means no file at
    // all, while an empty array that is not null writes an empty file; isEmpty() here would mix up
    // these two cases.
    if (settings.startsWith('@'))
        QVERIFY(QFile::link(QString::fromUtf8(settings.mid(1)), settingsPath()));
    else if (!settings.isNull())
        QVERIFY(TestFiles::write(settingsPath(), settings));

    // Takes its text by value because replace() changes the string in place. It is used for the
    // arguments as well as for the expected messages, so both name the same temporary folders.
    const auto expand = [&](QString text) {
        return text.replace("%IN%", in)
            .replace("%OUT%", outFolder)
            .replace("%NOISE%", m_noise)
            .replace("%BIN%", m_program.path())
            .replace("%TODAY%", QDate::currentDate().toString(Qt::ISODate));
    };
    // A PDF report is compared by its text, which names the report's path and the day; a symlink
    // by its target, which may name the folders.
    const auto expected = [&](const QString &name, const QByteArray &file) {
        // Only PDF texts and symlink targets have placeholders in them. Other contents pass
        // unchanged, because the way through a QString would alter bytes that are not valid UTF-8.
        return file.startsWith("pdf:") || name.endsWith('@') ? expand(QString::fromUtf8(file)).toUtf8() : file;
    };
    // Made in key order, which puts a folder before what it contains.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The whole row is skipped: without the device it could show nothing. Rows without a
        // device run for each user.
        if (it.key().endsWith('%') && ::geteuid() != 0)
            QSKIP("a character device can be made by root only");
        QVERIFY2(makeEntry(outFolder + "/" + it.key(), expected(it.key(), it.value())), qPrintable(it.key()));
    }
    QStringList expanded;
    for (const QString &argument : std::as_const(arguments))
        expanded.append(expand(argument));
    // A copy, since the targets of its symlinks are expanded below and the row's own Feed is
    // constant.
    Feed fed = feed;
    for (auto it = fed.meanwhile.begin(); it != fed.meanwhile.end(); ++it)
        *it = expected(it.key(), *it);

    // In the C locale for each row, so that the expected tables can have a decimal point and the
    // system's reasons are in English.
    const Run result = run(expanded, true, fed, outFolder);
    // Fails when the program did not start or when the folder could not be changed under it. The
    // comparisons below would otherwise pass or fail for the wrong reason.
    QVERIFY(result.madeMeanwhile);
    // Without --checks a report's warnings are counted in a line of their own; a row that does not
    // name that line is about something else, and it is left out of the comparison there.
    QString said = QString::fromLocal8Bit(result.err);
    // Takes out whole lines, newline included, wherever they stand in the text. A row that expects
    // such a line keeps all of them, so there a second one would be noticed.
    if (!err.contains(QLatin1String(WarningsLine)))
        said.remove(
            QRegularExpression(QStringLiteral("^[^\n]*; --checks lists them\n"), QRegularExpression::MultilineOption));
    // Compared before the exit status, because the message tells more about what went wrong when a
    // row fails.
    QCOMPARE(said, expand(err));
    QCOMPARE(result.exitCode, exitCode);
    // A PDF can only be compared by its text; everything else must match to the byte.
    if (out.startsWith("pdf:"))
        QVERIFY(sameFile(result.out, expected({}, out)));
    else
        QCOMPARE(result.out, out);
    // A Writer only sends, so there is nothing to compare for it.
    if (feed.fifo == Fifo::Reader || feed.fifo == Fifo::LateReader || feed.fifo == Fifo::HeldReader)
        QCOMPARE(result.piped, feed.piped);
    if (feed.fifo == Fifo::LateReader)
        QVERIFY(result.waitedForReader);
    // Taken after the program has ended and the peer is finished, when nothing changes the folder
    // any more.
    const Files written = folderContents(outFolder);
    // The names with their marks come first: this finds files too many, files missing and entries
    // whose kind has changed. The contents are compared only when the two lists agree.
    QCOMPARE(written.keys(), after.keys());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(sameFile(written.value(it.key()), expected(it.key(), it.value())), qPrintable(it.key()));
}

// Files that are no plain files, and runs that fail: a report from standard input or a FIFO, also
// one that does not end, an output that is a device, a FIFO or standard output, or that reaches a
// report or another output through a symlink, also one swapped in while the run writes it; a
// failure in one of a report's files; a report without a line to divide; a settings.ini that sets
// no column ends, or that cannot be read; standard streams closed or full; a file size limit.
// Each row gives the output folder before and after, by the kind and the bytes of each entry.
void TestCommandLine::filesBeforeAndAfter_data()
{
    // The columns are those of commandLines_data() with `feed` in addition; both tables end in
    // runRow().
    QTest::addColumn<QStringList>("arguments"); // %IN%: the reports' folder, %OUT%: the output folder
    QTest::addColumn<QByteArray>("settings");   // beside the program; null: none; "@PATH": a symlink to PATH
    QTest::addColumn<Files>("before");          // in the output folder
    QTest::addColumn<Feed>("feed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // also %BIN%: the program's folder
    QTest::addColumn<Files>("after");

    const QByteArray none;
    const Files nothing;
    const QString quiet;
    const auto usage = [](const QString &error) { return "tarvel: " + error + "\n" + Hint; };
    const QString saveError = QStringLiteral(": There is an error saving the file !");
    const QString noLine = QStringLiteral(": no line holds a \">\"\n");
    // Used without --ends in front by the settings.ini rows, so that the column ends must come
    // from the file, and with --ends by the last row.
    const QStringList twoReports{"--volumes", "%OUT%/{name}.csv", "%IN%/good.txt", "%IN%/second.txt"};
    const QString settingsFile = QStringLiteral("%BIN%/settings.ini: ");
    const QByteArray header = "Initial Depth,End Depth,Cut Volume,Fill Volume\r\n";
    // Lines as `yes "1.00 > 2.00   3.0"` gives them, each one that Fill Grid divides.
    const QByteArray keptLine = "1.00 > 2.00   3.0\n";
    // A report whose interval table fills a FIFO several times over, so that a run that writes it
    // there waits in its write while its files are ready to be put in place.
    QByteArray many;
    // Built together with the report, so each interval has its expected line. The whole comes to
    // about 248,000 bytes, nearly four times the 65,536 a FIFO holds by default.
    QByteArray manyIntervals = header;
    for (int k = 0; k < 15'000; ++k) {
        const QByteArray from = QByteArray::number(k);
        const QByteArray to = QByteArray::number(k + 1);
        // The depths are padded to 20 characters, so that "1.5" starts in column 21 and the ends
        // 20 and 35 divide each line, however many digits k has.
        many += (from + " > " + to).leftJustified(20, ' ') + "1.5\r\n";
        // For k = 7 this is "7,8,1.5," with an empty fill. Depths and volumes appear as the report
        // wrote them, without added decimals.
        manyIntervals += from + ',' + to + ",1.5,\r\n";
    }
    // The closing line with the last end depth: k stops at 14,999, whose interval ends at 15000.
    manyIntervals += "15000,,,\r\n";

    // Standard input and pipes as reports.
    QTest::newRow("a report on standard input is stdin")
        << QStringList{"--ends", "20,35", "--checks", "--volumes", "%OUT%/{name}.csv", "-"} << none << nothing
        << Feed{.input = GoodReport} << 0 << none << "stdin: row 1 has both volumes (fill not counted)\n"
        << Files{{"stdin.csv", GoodVolumes}};
    // The first "-" belongs to --volumes and means standard output, the second is the report and
    // means standard input.
    QTest::newRow("standard input to standard output")
        << QStringList{"--ends", "20,35", "--volumes", "-", "-"} << none << nothing << Feed{.input = SecondReport} << 0
        << SecondVolumes << quiet << nothing;
    // Standard input is at its end after the first reading, so a second "-" could only give an
    // empty report. It is refused before any report is read, including good.txt.
    QTest::newRow("standard input read once")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/{name}.csv", "-", "%IN%/good.txt", "-"} << none << nothing
        << Feed{.input = GoodReport} << 2 << none << usage("standard input (-) can be read as one report only")
        << nothing;
    // A FIFO has no size and cannot be read twice. The program must read it to its end in one go,
    // and the entry must still be a FIFO afterwards.
    QTest::newRow("a FIFO as a report, read to its end")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%OUT%/fifo"} << none << Files{{"fifo|", {}}}
        << Feed{.fifo = Fifo::Writer, .piped = GoodReport} << 0 << none << quiet
        << Files{{"fifo|", {}}, {"vol.csv", GoodVolumes}};
    QTest::newRow("standard input of as many lines as Fill Grid divides")
        << QStringList{"--ends", "11,20", "--intervals", "%OUT%/iv.csv", "-"} << none << nothing
        << Feed{.input = keptLine.repeated(32'765)} << 0 << none << quiet
        << Files{{"iv.csv", header + QByteArray("1.00,2.00,3.0,\r\n").repeated(32'765) + "2.00,,,\r\n"}};
    // A pipe that does not end: the run stops reading in the piece of 256 KiB that holds line
    // 32,766, where it used to wait for the pipe's end, holding all it read.
    QTest::newRow("a pipe of kept lines that goes on, refused at the line limit")
        << QStringList{"--volumes", "/dev/null", "-"} << none << nothing
        << Feed{.input = keptLine.repeated(60'000), .inputGoesOn = true} << 1 << none
        << "stdin: Too many lines: max.= 32765\n"
        << nothing;
    // Differs from empty standard input: the descriptor is not there at all, and the system's own
    // reason must come through.
    QTest::newRow("standard input closed") << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "-"} << none
                                           << nothing << Feed{.closed = {STDIN_FILENO}} << 1 << none
                                           << "stdin: There is an error opening the file (Bad file descriptor)\n"
                                           << nothing;
    // The item is 1,048,576 characters and the ">" after them, so one more than 1 MiB. The first
    // line is fine and shows that the number in the message is counted from 1.
    QTest::newRow("an item beyond 1 MiB: the line and the limit")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "%OUT%/long.txt"} << none
        << Files{{"long.txt", "1 > 2\r\n" + QByteArray(1 << 20, 'x') + ">\r\n"}} << Feed{} << 1 << none
        << "%OUT%/long.txt: There is an error opening the file (line 2: an item longer than 1 MiB)\n"
        << Files{{"long.txt", "1 > 2\r\n" + QByteArray(1 << 20, 'x') + ">\r\n"}};

    // Outputs that are no regular file are written as they are, never replaced.
    QTest::newRow("a character device written to")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/null", "%IN%/good.txt"} << none << Files{{"null%", "1,3"}}
        << Feed{} << 0 << none << quiet << Files{{"null%", "1,3"}};
    // The device accepts being opened and fails only when written to, by which time the interval
    // table is ready. iv.csv must still have its old bytes.
    QTest::newRow("a character device that fails the write, and the file beside it")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/iv.csv", "--volumes", "%OUT%/full", "%IN%/good.txt"}
        << none << Files{{"full%", "1,7"}, {"iv.csv", "old"}} << Feed{} << 1 << none
        << "%OUT%/full" + saveError + " (No space left on device)\n"
        << Files{{"full%", "1,7"}, {"iv.csv", "old"}};
    // The table goes through the FIFO to its reader, and the FIFO must not be replaced by a file
    // of the same name.
    QTest::newRow("a FIFO with a reader")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/fifo", "%IN%/good.txt"} << none << Files{{"fifo|", {}}}
        << Feed{.fifo = Fifo::Reader, .piped = GoodVolumes} << 0 << none << quiet << Files{{"fifo|", {}}};
    // iv.csv is replaced only once the reader has taken the volumes, so the program neither gives
    // up on a FIFO without a reader nor leaves the other file out.
    QTest::newRow("a FIFO without a reader waits for one")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/fifo", "--intervals", "%OUT%/iv.csv", "%IN%/good.txt"}
        << none << Files{{"fifo|", {}}, {"iv.csv", "old"}} << Feed{.fifo = Fifo::LateReader, .piped = GoodVolumes} << 0
        << none << quiet << Files{{"fifo|", {}}, {"iv.csv", GoodIntervals}};
    // Both names lead to the descriptor that is already open. Opening the log anew from its
    // beginning would overwrite "earlier"; going on with the descriptor keeps its append mode.
    for (const char *name : {"/dev/stdout", "/dev/fd/1"}) {
        QTest::addRow("%s appends where standard output is appended", name)
            << QStringList{"--ends", "20,35", "--volumes", name, "%IN%/good.txt"} << none << Files{{"log", "earlier\n"}}
            << Feed{.appendOutputTo = "log"} << 0 << none << quiet << Files{{"log", "earlier\n" + GoodVolumes}};
    }
    // A number far above those a program of this kind has open, so that no open descriptor is hit
    // by chance.
    QTest::newRow("a descriptor that is not open")
        << QStringList{"--ends", "20,35", "--volumes", "/dev/fd/987", "%IN%/good.txt"} << none << nothing << Feed{} << 1
        << none << "/dev/fd/987" + saveError + " (Bad file descriptor)\n"
        << nothing;
    // A socket can be neither replaced nor written to like a file. This message has no reason in
    // brackets, since no system call was asked.
    QTest::newRow("a socket is refused, and the file beside it kept")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/iv.csv", "--volumes", "%OUT%/socket", "%IN%/good.txt"}
        << none << Files{{"socket=", {}}, {"iv.csv", "old"}} << Feed{} << 1 << none << "%OUT%/socket" + saveError + "\n"
        << Files{{"socket=", {}}, {"iv.csv", "old"}};
    // Standard output closed: the true reason, where Qt's own descriptor used to take its number
    // and the write failed with "Invalid argument".
    for (const auto &[arguments, name] : {std::pair{QStringList{"--volumes", "-"}, "-"},
                                          std::pair{QStringList{"--volumes", "/dev/stdout"}, "/dev/stdout"},
                                          std::pair{QStringList{"--at", "1"}, "-"}}) {
        // Three ways to reach standard output: by "-", by its device name, and by an option that
        // prints there unasked. The message names the output as it was given, and "-" for the
        // answers of --at.
        QTest::addRow("standard output closed, %s", qPrintable(arguments.join(' ')))
            << QStringList{"--ends", "20,35"} + arguments + QStringList{"%IN%/good.txt"} << none << nothing
            << Feed{.closed = {STDOUT_FILENO}} << 1 << none << name + saveError + " (Bad file descriptor)\n"
            << nothing;
    }
    // Standard error full: the warnings asked for are lost, so the run fails.
    QTest::newRow("--checks into a full standard error")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/good.txt"} << none << nothing
        << Feed{.errorTo = "/dev/full"} << 1 << none << quiet << nothing;
    // second.txt causes no warning, so nothing is written to standard error and nothing can fail.
    // Only a message that is really lost makes the run fail.
    QTest::newRow("--checks with nothing to say into a full standard error")
        << QStringList{"--ends", "20,35", "--checks", "%IN%/second.txt"} << none << nothing
        << Feed{.errorTo = "/dev/full"} << 0 << none << quiet << nothing;
    // "-" and /dev/stdout are one output under two names. The message lists --intervals before
    // --volumes although the arguments have them the other way round.
    QTest::newRow("standard output named twice")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--intervals", "/dev/stdout", "%IN%/good.txt"} << none
        << nothing << Feed{} << 2 << none
        << usage("\"-\" would be written twice: by --intervals of \"%IN%/good.txt\" and by --volumes of "
                 "\"%IN%/good.txt\"")
        << nothing;

    // Files told apart by what they are, not by how their paths are written.
    QTest::newRow("an output through a symlink to its report")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/link.csv", "%OUT%/r.txt"} << none
        << Files{{"r.txt", GoodReport}, {"link.csv@", "r.txt"}} << Feed{} << 2 << none
        << usage("--volumes would write over the report \"%OUT%/r.txt\"")
        << Files{{"r.txt", GoodReport}, {"link.csv@", "r.txt"}};
    // The path of the output shares no folder name with the report's; only following the link "in"
    // shows that they are one file. The message gives the report by its own path.
    QTest::newRow("an output over its report through a symlinked folder")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/in/{name}.txt", "%IN%/good.txt"} << none
        << Files{{"in@", "%IN%"}} << Feed{} << 2 << none
        << usage("--volumes would write over the report \"%IN%/good.txt\"") << Files{{"in@", "%IN%"}};
    QTest::newRow("two outputs through a symlink to a file not there yet")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/t.csv", "--volumes", "%OUT%/link.csv", "%IN%/good.txt"}
        << none << Files{{"link.csv@", "t.csv"}} << Feed{} << 2 << none
        << usage("\"%OUT%/link.csv\" would be written twice: by --intervals of \"%IN%/good.txt\" and by --volumes of "
                 "\"%IN%/good.txt\"")
        << Files{{"link.csv@", "t.csv"}};
    // The message names the output that comes second, here the direct path, while the row before
    // has the roles changed and names the link.
    QTest::newRow("two outputs through a symlink to a file")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/link.csv", "--volumes", "%OUT%/t.csv", "%IN%/good.txt"}
        << none << Files{{"link.csv@", "t.csv"}, {"t.csv", "old"}} << Feed{} << 2 << none
        << usage("\"%OUT%/t.csv\" would be written twice: by --intervals of \"%IN%/good.txt\" and by --volumes of "
                 "\"%IN%/good.txt\"")
        << Files{{"link.csv@", "t.csv"}, {"t.csv", "old"}};
    // The link itself must survive, so the new file is put in the place of t.csv and not in that
    // of link.csv.
    QTest::newRow("an output through a symlink writes the file it points to")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/link.csv", "%IN%/good.txt"} << none
        << Files{{"link.csv@", "t.csv"}, {"t.csv", "old"}} << Feed{} << 0 << none << quiet
        << Files{{"link.csv@", "t.csv"}, {"t.csv", GoodVolumes}};
    // A symlink to the report swapped in after the arguments were checked: found where the file is
    // written (the save used to follow it and replace the report).
    QTest::newRow("an output turned into a symlink to the report before it is written")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/fifo", "--intervals", "%OUT%/out.csv", "%OUT%/r.txt"}
        << none << Files{{"fifo|", {}}, {"out.csv", "old"}, {"r.txt", GoodReport}}
        << Feed{.fifo = Fifo::LateReader, .meanwhile = {{"out.csv@", "r.txt"}}} << 1 << none
        << "%OUT%/out.csv" + saveError + " (it is the report \"%OUT%/r.txt\")\n"
        << Files{{"fifo|", {}}, {"out.csv@", "r.txt"}, {"r.txt", GoodReport}};
    // Or once the file is written beside its place: nothing is put there, and the link stays.
    QTest::newRow("an output turned into a symlink to the report while it is written")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/fifo", "--volumes", "%OUT%/out.csv", "%OUT%/many.txt"}
        << none << Files{{"fifo|", {}}, {"out.csv", "old"}, {"many.txt", many}}
        << Feed{.fifo = Fifo::HeldReader, .piped = manyIntervals, .meanwhile = {{"out.csv@", "many.txt"}}} << 1 << none
        << "%OUT%/out.csv" + saveError + " (something other than a file took its place meanwhile)\n"
        << Files{{"fifo|", {}}, {"out.csv@", "many.txt"}, {"many.txt", many}};

    // A report's files are put in place together, or none of them.
    QTest::newRow("a second output that fails leaves the first as it was")
        << QStringList{"--ends",       "20,35", "--intervals", "%OUT%/iv.csv", "--volumes", "%OUT%/file/vol.csv",
                       "%IN%/good.txt"}
        << none << Files{{"iv.csv", "old"}, {"file", "plain"}} << Feed{} << 1 << none
        << "%OUT%/file/vol.csv" + saveError + " (Not a directory)\n"
        << Files{{"iv.csv", "old"}, {"file", "plain"}};
    // Standard output cannot be taken back, so it must wait until the files are known to work.
    // iv.csv fails here, and not a byte of the volumes comes out.
    QTest::newRow("standard output gets nothing when a file fails")
        << QStringList{"--ends", "20,35", "--volumes", "-", "--intervals", "%OUT%/file/iv.csv", "%IN%/good.txt"} << none
        << Files{{"file", "plain"}} << Feed{} << 1 << none << "%OUT%/file/iv.csv" + saveError + " (Not a directory)\n"
        << Files{{"file", "plain"}};
    // "good" is a plain file, so good/vol.csv fails, and good.csv, which could be written, is left
    // out with it. For second.txt the folder is there and both of its files appear.
    QTest::newRow("each report's files stand or fall together")
        << QStringList{"--ends",           "20,35",          "--intervals",
                       "%OUT%/{name}.csv", "--volumes",      "%OUT%/{name}/vol.csv",
                       "%IN%/good.txt",    "%IN%/second.txt"}
        << none << Files{{"second/", {}}, {"good", "plain"}} << Feed{} << 1 << none
        << "%OUT%/good/vol.csv" + saveError + " (Not a directory)\n"
        << Files{
               {"second/", {}}, {"good", "plain"}, {"second/vol.csv", SecondVolumes}, {"second.csv", SecondIntervals}};
    // A file that cannot be put in place fails the run, and the folders created for the files after
    // it go again (they used to stay after any failure to put a file in place).
    QTest::newRow("an output turned into a folder while it is written")
        << QStringList{"--ends",        "20,35",    "--intervals",     "%OUT%/fifo",    "--volumes",
                       "%OUT%/out.csv", "--totals", "%OUT%/new/t.csv", "%OUT%/many.txt"}
        << none << Files{{"fifo|", {}}, {"out.csv", "old"}, {"many.txt", many}}
        << Feed{.fifo = Fifo::HeldReader, .piped = manyIntervals, .meanwhile = {{"out.csv/", {}}}} << 1 << none
        << "%OUT%/out.csv" + saveError + " (Is a directory)\n"
        << Files{{"fifo|", {}}, {"out.csv/", {}}, {"many.txt", many}};
    // The volume table has only 46 bytes and fits into the 100 allowed, while the chart does not.
    // vol.csv still keeps its old contents, since the files are put in place together.
    QTest::newRow("a file size limit: the message, nothing replaced")
        << QStringList{"--ends", "20,35", "--volumes", "%OUT%/vol.csv", "--chart", "%OUT%/chart.png", "%IN%/good.txt"}
        << none << Files{{"vol.csv", "old"}} << Feed{.fileSizeLimit = 100} << 1 << none
        << "%OUT%/chart.png" + saveError + " (File too large)\n"
        << Files{{"vol.csv", "old"}};

    // A report with nothing to divide.
    QTest::newRow("an empty report") << QStringList{"--ends", "20,35", "--volumes", "-", "%IN%/empty.txt"} << none
                                     << nothing << Feed{} << 1 << none << "%IN%/empty.txt" + noLine << nothing;
    // Text without any ">" has no intervals at all. The refusal comes before the outputs are
    // touched, and vol.csv stays.
    QTest::newRow("a text without a \">\", the files before kept")
        << QStringList{"--ends", "20,35", "--intervals", "%OUT%/iv.csv", "--volumes", "%OUT%/vol.csv", "%OUT%/passwd"}
        << none << Files{{"passwd", "root:x:0:0:root:/root:/bin/bash\n"}, {"vol.csv", "old"}} << Feed{} << 1 << none
        << "%OUT%/passwd" + noLine << Files{{"passwd", "root:x:0:0:root:/root:/bin/bash\n"}, {"vol.csv", "old"}};
    // The empty Feed closes standard input at once. The report's name is "stdin" in messages as it
    // is in {name}.
    QTest::newRow("empty standard input, with the checks")
        << QStringList{"--ends", "20,35", "--checks", "-"} << none << nothing << Feed{} << 1 << none << "stdin" + noLine
        << nothing;

    // A settings.ini that sets no column end, or ends out of order, is named once for every report.
    QTest::newRow("settings.ini empty") << twoReports << QByteArray("") << nothing << Feed{} << 1 << none
                                        << settingsFile + "no column ends in it; give --ends\n"
                                        << nothing;
    // A byte that belongs to no entry is passed over, so the file loads and simply sets nothing.
    // That must not lead to the ends 40 and 60 that apply without a file.
    QTest::newRow("settings.ini of one byte") << twoReports << QByteArray("x") << nothing << Feed{} << 1 << none
                                              << settingsFile + "no column ends in it; give --ends\n"
                                              << nothing;
    // The length 21 is given because the bytes contain zeros, at which the text would otherwise
    // end. The key's name in it does not count, since it does not stand there in the form of an
    // entry.
    QTest::newRow("settings.ini of binary bytes")
        << twoReports << QByteArray("\x00\xff\"\x01,\r\x80\x00[ TextCol_1 ]", 21) << nothing << Feed{} << 1 << none
        << settingsFile + "no column ends in it; give --ends\n"
        << nothing;
    // One end alone is not filled up with a default; the message says which one is missing. It is
    // given once and not for each of the two reports.
    QTest::newRow("settings.ini with End Column 1 only")
        << twoReports << settingsKey(1, "20") << nothing << Feed{} << 1 << none
        << settingsFile + "no End Column 2 in it; give --ends\n"
        << nothing;
    QTest::newRow("settings.ini with End Column 2 only")
        << twoReports << settingsKey(2, "35") << nothing << Feed{} << 1 << none
        << settingsFile + "no End Column 1 in it; give --ends\n"
        << nothing;
    // The scroll bar stands at 1 already, so start-up leaves the column end at 0.
    QTest::newRow("settings.ini with a first stored 1")
        << twoReports << settingsKey(1, "1") + settingsKey(2, "35") << nothing << Feed{} << 1 << none
        << settingsFile + "no End Column 1 in it; give --ends\n"
        << nothing;
    // Here the message can give the stored values and the way out, since it is about the file and
    // not about one report.
    QTest::newRow("settings.ini with the ends out of order")
        << twoReports << settingsKey(1, "60") + settingsKey(2, "20") << nothing << Feed{} << 1 << none
        << settingsFile + "Value cols NOK : Column 1 is bigger then Column 2 ! (it holds 60,20; give --ends)\n"
        << nothing;
    QTest::newRow("settings.ini with equal ends")
        << twoReports << settingsKey(1, "20") + settingsKey(2, "20") << nothing << Feed{} << 1 << none
        << settingsFile + "Value cols NOK : Column 1 is bigger then Column 2 ! (it holds 20,20; give --ends)\n"
        << nothing;
    // Unlike the row without a display, DISPLAY is set here, and the message repeats its value so
    // that the user can see which display was tried.
    QTest::newRow("the window on a display that cannot be opened")
        << QStringList{"%IN%/good.txt"} << none << nothing << Feed{.display = ":97"} << 1 << none
        << "tarvel: cannot open the display (DISPLAY=:97)\n"
        << nothing;
    // Refused at once: read to its end, the device took 21 GB before the run was killed.
    QTest::newRow("settings.ini a link to a device that never ends")
        << twoReports << QByteArray("@/dev/zero") << nothing << Feed{} << 1 << none
        << settingsFile + "There is an error in the ...\\settings.ini file \n"
        << nothing;
    // The two entries are valid and padded with blanks to 4,097 bytes, one more than 4 KiB. The
    // size alone is the reason for the refusal.
    QTest::newRow("settings.ini of more than 4 KiB")
        << twoReports << (settingsKey(1, "20") + settingsKey(2, "35")).leftJustified(4097, ' ') << nothing << Feed{}
        << 1 << none << settingsFile + "There is an error in the ...\\settings.ini file \n"
        << nothing;
    // The same empty file that fails the first of these rows does no harm here, because the ends
    // are given and the file is not needed.
    QTest::newRow("--ends over an empty settings.ini")
        << QStringList{"--ends", "20,35"} + twoReports << QByteArray("") << nothing << Feed{} << 0 << none << quiet
        << Files{{"good.csv", GoodVolumes}, {"second.csv", SecondVolumes}};
}

// Differs from commandLines() only in handing the row's own Feed to runRow().
void TestCommandLine::filesBeforeAndAfter()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(Files, before);
    QFETCH(Feed, feed);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(Files, after);
    runRow(arguments, settings, before, feed, exitCode, out, err, after);
}

// --help prints the usage with every option on standard output.
void TestCommandLine::help()
{
    // Without a report or a display: the help must work where the window cannot.
    const Run result = run({"--help"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    const QString text = QString::fromLocal8Bit(result.out);
    QVERIFY(text.startsWith("Usage: "));
    // A sample of options with their value names, and the words on {name} and the exit status.
    // Each is looked for on its own, so the layout of the help may change without breaking the
    // test.
    for (const char *option :
         {"--ends <E1,E2>", "--intervals <FILE>", "--volumes <FILE>", "--chart <FILE>", "--chart-size <WxH>",
          "--pdf <FILE>", "--checks", "--at <DEPTH>", "--depth-of <VOLUME>", "--decimal <MARK>", "--compare <OTHER>",
          "--other-ends <E1,E2>", "--help", "--version", "{name}", "Exit status"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

// The values of --at and --depth-of: checked before any report is read, under the mark that
// --decimal sets or under either mark, then read under the mark in effect for the report (that
// of --decimal, or else the one its numbers settle, or the locale's).
void TestCommandLine::askedNumbers_data()
{
    // The options are parsed in this process and not by starting the program, which lets a row set
    // the locale and the report's mark independently of each other.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<DecimalMark>("reportMark"); // what the report's own numbers settle
    QTest::addColumn<QString>("usageError");     // empty: none
    QTest::addColumn<QString>("depths");         // "text=value|...", or the refusal
    QTest::addColumn<QString>("volumes");

    // Stands for a report whose numbers fit either mark, so that the decision passes on to the
    // locale.
    const DecimalMark unsettled = DecimalMark::Locale;
    // C has a decimal point, so the comma parts two depths: "12,3" is 12 and 3. The next row reads
    // the same text as one number, 12.3.
    QTest::newRow("a list under C") << QStringList{"--at", "12,3"} << "C" << unsettled << QString() << "12=12|3=3"
                                    << QString();
    QTest::newRow("one number under German")
        << QStringList{"--at", "12,3"} << "de_DE" << unsettled << QString() << "12,3=12.3" << QString();
    QTest::newRow("repeated under German") << QStringList{"--at", "12,3", "--at", "15"} << "de_DE" << unsettled
                                           << QString() << "12,3=12.3|15=15" << QString();
    // The values of several --at options go into one list in their order, and each may itself be a
    // list. The --depth-of between them does not interrupt it.
    QTest::newRow("repeated under C, in order") << QStringList{"--at", "3", "--depth-of", "5", "--at", "1.5,2"} << "C"
                                                << unsettled << QString() << "3=3|1.5=1.5|2=2"
                                                << "5=5";
    // The report's comma goes before the point of the C locale, since the user is likely to type
    // depths as the report prints them; the reverse case follows.
    QTest::newRow("a decimal comma report under C")
        << QStringList{"--at", "12,3"} << "C" << DecimalMark::Comma << QString() << "12,3=12.3" << QString();
    QTest::newRow("a decimal point report under German")
        << QStringList{"--at", "12,3"} << "de_DE" << DecimalMark::Point << QString() << "12=12|3=3" << QString();
    // Under a comma neither "1.5,3" nor "1,2,3" is a number. Both pass the first check, because
    // under a point they are proper lists, and are refused only when the mark is settled. Each
    // list gets its own refusal.
    QTest::newRow("a list that a comma cannot read")
        << QStringList{"--at", "1.5,3", "--depth-of", "1,2,3"} << "de_DE" << unsettled << QString()
        << "--at: \"1.5,3\" is not a depth with a decimal comma, as in --at 117,3 --at 120"
        << "--depth-of: \"1,2,3\" is not a volume with a decimal comma, as in --depth-of 117,3 --depth-of 120";
    // With a decimal comma the point groups thousands, so the value is 1204.5. The text keeps the
    // form in which it was typed.
    QTest::newRow("grouped under either mark") << QStringList{"--depth-of", "1.204,5"} << "C" << DecimalMark::Comma
                                               << QString() << QString() << "1.204,5=1204.5";
    // The same characters under a decimal point are two volumes, 1.204 and 5. Nothing warns of it,
    // so the mark in effect decides the whole meaning.
    QTest::newRow("grouped, a list under the point")
        << QStringList{"--depth-of", "1.204,5"} << "de_DE" << DecimalMark::Point << QString() << QString()
        << "1.204=1.204|5=5";
    // Blanks around the value are dropped, and the one inside groups the thousands and stays in
    // the text.
    QTest::newRow("thousands grouped by a blank") << QStringList{"--depth-of", " 1 112,14 "} << "fr_FR" << unsettled
                                                  << QString() << QString() << "1 112,14=1112.14";
    // --decimal goes before both others: here the locale and the report each have a point, and the
    // comma still holds.
    QTest::newRow("--decimal , over the locale and the report")
        << QStringList{"--decimal", ",", "--at", "12,3"} << "C" << DecimalMark::Point << QString() << "12,3=12.3"
        << QString();
    QTest::newRow("--decimal . over the locale and the report")
        << QStringList{"--decimal", ".", "--at", "12,3"} << "de_DE" << DecimalMark::Comma << QString() << "12=12|3=3"
        << QString();

    const QString noDepth = QStringLiteral("--at: %1 is not a depth, as in --at 117.3 --at 120");
    // "1,x" is wrong under the comma and under the point, so it can be refused before the report
    // is read. The message quotes the part that fails as a list.
    QTest::newRow("not a number under either mark")
        << QStringList{"--at", "1,x"} << "de_DE" << unsettled << noDepth.arg("\"x\"") << QString() << QString();
    // With --decimal the mark is known from the start, so what waits for the report in the row for
    // German is a usage error here.
    QTest::newRow("a list under --decimal ,")
        << QStringList{"--decimal", ",", "--at", "1.5,3"} << "C" << unsettled
        << "--at: \"1.5,3\" is not a depth with a decimal comma, as in --at 117,3 --at 120" << QString() << QString();
    // Under the point the comma parts "1.5" from "x", and only the second is no number.
    QTest::newRow("a comma under --decimal .") << QStringList{"--decimal", ".", "--at", "1.5,x"} << "de_DE" << unsettled
                                               << noDepth.arg("\"x\"") << QString() << QString();
    QTest::newRow("an empty value") << QStringList{"--at", ""} << "C" << unsettled << noDepth.arg("\"\"") << QString()
                                    << QString();
    // The value is zero however many places it has, yet an exponent of that size is refused and
    // not worked out digit by digit.
    QTest::newRow("zero with 2^31 - 1 places") << QStringList{"--at", "0e-2147483647"} << "C" << unsettled
                                               << noDepth.arg("\"0e-2147483647\"") << QString() << QString();
    QTest::newRow("an exponent beyond 32 bits") << QStringList{"--at", "0e-3000000000"} << "de_DE" << unsettled
                                                << noDepth.arg("\"0e-3000000000\"") << QString() << QString();
    // The largest single-precision number is about 3.4e38, so 1e39 has no place in that range
    // although a double could hold it.
    QTest::newRow("a volume beyond the single range")
        << QStringList{"--depth-of", "1e39"} << "C" << unsettled
        << "--depth-of: \"1e39\" is not a volume, as in --depth-of 117.3 --depth-of 120" << QString() << QString();
    QTest::newRow("--decimal ;") << QStringList{"--decimal", ";", "--at", "1"} << "C" << unsettled
                                 << "--decimal takes , or ., not \";\"" << QString() << QString();
}

void TestCommandLine::askedNumbers()
{
    QFETCH(QStringList, options);
    QFETCH(QString, locale);
    QFETCH(DecimalMark, reportMark);
    QFETCH(QString, usageError);
    QFETCH(QString, depths);
    QFETCH(QString, volumes);

    // A QLocale made without arguments is the default of this moment, kept so that it can be put
    // back.
    const QLocale previous;
    // The parser looks at the default locale, which belongs to the whole process. It is put back
    // right after the call and before the first QCOMPARE, because a failing comparison leaves the
    // function at once and would carry the locale over into later tests.
    QLocale::setDefault(QLocale(locale));
    // "tarvel" takes the place of the program's name. The report is never opened; it is there
    // because a command line without one is refused.
    const CommandLine line = parseCommandLine(QStringList{"tarvel"} + options + QStringList{"report.txt"});
    QLocale::setDefault(previous);
    QCOMPARE(line.error, usageError);
    // A refused command line has no values worth looking at, and its row leaves the other two
    // columns empty.
    if (!usageError.isEmpty())
        return;
    QCOMPARE(line.action, CommandLine::Action::Batch);

    // Repeats the order of precedence for the mark: that of --decimal if given, otherwise what the
    // report settled, with the locale passed along for a report that settled nothing.
    const auto asked = [&](AskedFor what, const QStringList &values) {
        const auto numbers = ::askedNumbers(what, values, line.decimal.value_or(reportMark), QLocale(locale));
        // The result is either a refusal or the numbers. The refusal is returned as it is, so one
        // column can hold both kinds of expectation.
        if (const QString *refusal = std::get_if<QString>(&numbers))
            return *refusal;
        QStringList texts;
        // Text and value together: "12,3=12.3" shows that the number was read under the comma and
        // that its spelling was kept for messages.
        for (const AskedNumber &number : std::get<QList<AskedNumber>>(numbers))
            texts.append(number.text + u'=' + QString::number(*nearestDouble(number.number)));
        return texts.join(u'|');
    };
    // An option that was not given has an empty list, which joins to an empty text and matches the
    // empty column of its row.
    QCOMPARE(asked(AskedFor::Depths, line.atDepths), depths);
    QCOMPARE(asked(AskedFor::Volumes, line.depthOfVolumes), volumes);
}

// Two example reports with the column ends that suit each. Both have rows with cut and fill, which
// the check of the counted warnings relies on.
void TestCommandLine::sameFilesAsTheWindows_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::newRow("cut-fill.txt") << "cut-fill.txt" << 20 << 35;
    QTest::newRow("paged-report.txt") << "paged-report.txt" << 24 << 40;
}

// The report loaded, Fill Grid, Calculate and Graph in the windows, with each table's "Save as
// CSV..." and the chart's export, give the bytes of the batch run on the same report; the volume
// window's "Save as PDF..." gives the text of the batch's PDF report, made on the same day.
void TestCommandLine::sameFilesAsTheWindows()
{
    QFETCH(QString, report);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    const QString path = TestFiles::example(report);
    QTemporaryDir dir;
    // The size used for saving the window's chart. The batch below gets no --chart-size, so its
    // pictures agree only if its own default is this size too.
    const QSize chartSize(377, 313);
    // Taken before either report is made, to notice at the end whether midnight has passed in
    // between.
    const QDate day = QDate::currentDate();

    {
        // In a block of its own, so that the windows and the Program are gone before the batch
        // starts. The services are declared first and destroyed last, because the others use them.
        ScriptedServices services;
        services.folder = dir.path();
        // The window takes its column ends from this file, the batch gets the same ones through
        // --ends.
        QVERIFY(
            TestFiles::write(dir.filePath("settings.ini"), ColumnSettings::format(qint16(colEnd1), qint16(colEnd2))));
        Program program(services);
        Form_Tarvel window(program);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openReport(path));
        window.findChild<QPushButton *>("ComFillGrid")->click();
        // The answer of the file dialog is set up before the action that asks for it; without it
        // the export would have no name to save under.
        services.chooseSaveFile(dir.filePath("window-intervals.csv"));
        window.findChild<FlexGrid *>("GridTarvel")->saveAsCsv();

        window.findChild<QPushButton *>("Com_Calculate")->click();
        QPointer<Form_Calculate> volumes = window.calculateWindow();
        QVERIFY(volumes);
        // The table may be filled only after the event loop has run, so the test waits. More than
        // two rows means that results are there and not just an empty grid.
        QTRY_VERIFY(GridCalc(volumes)->rows() > 2);
        services.chooseSaveFile(dir.filePath("window-volumes.csv"));
        GridCalc(volumes)->saveAsCsv();

        ComGraph(volumes)->click();
        QPointer<Form_Graph> graph = program.graph.window();
        QVERIFY(graph);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        // Saved at the fixed size and not at that of the window on the screen, which the window
        // manager may have changed.
        QVERIFY(ChartExport::saveChartImage(ChartCalc(graph)->chart(), dir.filePath("window-chart.png"), chartSize));
        services.chooseSaveFile(dir.filePath("window-report.pdf"));
        // The PDF export is the last entry of the grid's context menu, so an entry added behind it
        // would be triggered in its place. The unique_ptr lives to the end of the statement and
        // removes the menu after the action has run.
        std::unique_ptr<QMenu>(GridCalc(volumes)->createContextMenu())->actions().constLast()->trigger();
        // A message box during one of the steps would mean that an export failed, and the
        // comparison below would then blame the batch.
        QVERIFY(services.messages.isEmpty());
        // The chart's window goes before the volume window it was opened from. The QPointers would
        // be null had a window been closed already, and deleting null does nothing.
        delete graph;
        delete volumes;
    }

    // All four outputs in one run. `cLocale` is false, so that the batch writes its volumes with
    // the same decimal separator as the windows in this process.
    const Run result = run({"--ends", QStringLiteral("%1,%2").arg(colEnd1).arg(colEnd2), "--intervals",
                            dir.filePath("intervals.csv"), "--volumes", dir.filePath("volumes.csv"), "--chart",
                            dir.filePath("chart.png"), "--pdf", dir.filePath("report.pdf"), path},
                           false);
    // Both reports have rows with both volumes: the one line that counts their warnings, no message.
    QCOMPARE(result.err.count('\n'), 1);
    // Together with the count of newlines above: the one line there is must be the counting line,
    // so no message of another kind was printed.
    QVERIFY(result.err.endsWith(WarningsLine));
    QCOMPARE(result.exitCode, 0);
    const QByteArray intervals = TestFiles::read(dir.filePath("intervals.csv"));
    // Two empty or nearly empty files would be equal as well, so the table must have a fair number
    // of lines first.
    QVERIFY(intervals.count("\r\n") > 20);
    QCOMPARE(intervals, TestFiles::read(dir.filePath("window-intervals.csv")));
    QCOMPARE(TestFiles::read(dir.filePath("volumes.csv")), TestFiles::read(dir.filePath("window-volumes.csv")));
    // Compared pixel by pixel as decoded pictures. The bytes of two PNG files may differ for the
    // same picture.
    const QImage chart(dir.filePath("chart.png"));
    QCOMPARE(chart.size(), chartSize);
    QCOMPARE(chart, QImage(dir.filePath("window-chart.png")));

    const QStringList pdf = PdfTools::pageTexts(dir.filePath("report.pdf"));
    QVERIFY(!pdf.isEmpty());
    QVERIFY(pdf[0].contains(QFileInfo(path).fileName()));
    // Both PDFs print the date. If it changed on the way, their texts differ rightly, and the test
    // says nothing about it.
    if (QDate::currentDate() != day)
        QSKIP("the day changed while the reports were made");
    // Page by page as text, so the number of pages has to agree too.
    QCOMPARE(pdf, PdfTools::pageTexts(dir.filePath("window-report.pdf")));
}

void TestCommandLine::manyReportsAtATime_data()
{
    // Decides between two expectations: all 50 reports done, or two of them failing in different
    // ways among 48 good ones.
    QTest::addColumn<bool>("oneFails");
    // Ends in a slash or is empty, since it is joined between the output folder and the file
    // names. With "new/" several jobs need the same missing folder at about the same time.
    QTest::addColumn<QString>("folder"); // of the outputs, below the output folder; created by the run
    QTest::newRow("50 reports") << false << QString();
    QTest::newRow("50 reports, one of them refused and one unwritable") << true << QString();
    QTest::newRow("50 reports into a folder the run creates") << false << "new/";
}

// 50 reports worked on several at a time give what one after another gives: the same files, the
// same messages in the same order, the same exit status. A report that is refused, or whose files
// cannot be written, leaves none of them; the others are whole.
void TestCommandLine::manyReportsAtATime()
{
    QFETCH(bool, oneFails);
    QFETCH(QString, folder);
    QTemporaryDir work;
    const QString in = work.filePath("in");
    QVERIFY(QDir().mkpath(in));
    QStringList reports;
    // The reports differ in depths and volumes, so a table written under another report's name
    // would be noticed.
    for (int r = 0; r < 50; ++r) {
        QByteArray text;
        for (int k = 0; k < 200; ++k) {
            // Report r starts at depth r and goes on in steps of 1: report 17 runs from 17.00 to
            // 217.00 without a gap.
            const QByteArray from = QByteArray::number(r + k, 'f', 2);
            const QByteArray to = QByteArray::number(r + k + 1, 'f', 2);
            // Every fifth row has both volumes: each report has warnings to say.
            const QByteArray cut = k % 3 == 0 ? QByteArray() : QByteArray::number((r * 7 + k) % 97) + ".25";
            // Rows with k divisible by 3 have no cut and always a fill; among the others those
            // with k divisible by 5 have both. k = 5 thus gives a warning, k = 4 a cut alone and k
            // = 6 a fill alone.
            const QByteArray fill = cut.isEmpty() || k % 5 == 0 ? QByteArray::number((r + k * 3) % 89) + ".5" : "";
            // The depths fill columns 1 to 20. The cut ends at column 32 and is padded to 35, and
            // the fill follows from 36 on, so the ends 20 and 35 divide each line.
            text += (from + " > " + to).leftJustified(20, ' ') + cut.rightJustified(12, ' ').leftJustified(15, ' ')
                    + fill.rightJustified(12, ' ') + "\r\n";
        }
        // Added after the 200 rows, which makes it row 201, the number expected in the message at
        // the end.
        if (oneFails && r == 17)
            text += "9999.00 > 9999.50\r\n"; // no volume: Calculate refuses this report
        // Two digits, as in r07, so that the names sort in the order of the reports.
        const QString path = in + QStringLiteral("/r%1.txt").arg(r, 2, 10, QChar(u'0'));
        QVERIFY(TestFiles::write(path, text));
        reports.append(path);
    }
    // For each pass the messages come first and then one entry per file, in the order of the
    // names. Both passes stand one behind the other and can be compared piece by piece.
    QStringList results;
    // One job at a time comes first and sets the standard that eight jobs have to meet.
    for (const QString jobs : {"1", "8"}) {
        const QString out = work.filePath("out" + jobs) + "/" + folder;
        // Only the outer folder is made. "new/" is left for the run to create, otherwise that row
        // would test nothing of its own.
        QVERIFY(QDir().mkpath(work.filePath("out" + jobs)));
        // A folder where report 31's intervals would go: its files cannot be written.
        if (oneFails)
            QVERIFY(QDir().mkpath(out + "/r31-intervals.csv"));
        // {name} is not a placeholder of this test but goes to the program as it is. Each report
        // has two outputs, so one can fail while the other could be written.
        const Run result = run(QStringList{"--ends", "20,35", "--jobs", jobs, "--volumes", out + "/{name}.csv",
                                           "--intervals", out + "/{name}-intervals.csv"}
                               + reports);
        QCOMPARE(result.exitCode, oneFails ? 1 : 0);
        QString said = QString::fromLocal8Bit(result.err);
        // The two passes write to different folders. The folder is replaced by a fixed word, so
        // that only real differences in the messages remain.
        said.replace(out, QStringLiteral("OUT"));
        results.append(said);
        // Lists files only, so the folder that blocks report 31 is not counted. Sorting by name
        // makes the list the same for both passes.
        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        // 50 reports with two files each make 100. Reports 17 and 31 lose both of theirs, which
        // leaves 96; a half-written report would give 97 or 98.
        QCOMPARE(files.size(), oneFails ? 96 : 100);
        QVERIFY(!oneFails || (!files.contains("r17.csv") && !files.contains("r31.csv")));
        // Base64 turns the bytes into text without loss, so that they fit into the list of strings
        // and a difference can still be printed.
        for (const QString &name : files)
            results.append(name + ":" + QString::fromLatin1(TestFiles::read(out + "/" + name).toBase64()));
        // After the first pass the list holds exactly one entry more than there are files, so
        // nothing is compared. After the second the last n + 1 entries must equal the first n + 1,
        // messages included.
        if (results.size() > 1 + files.size())
            QCOMPARE(results.mid(results.size() - files.size() - 1), results.mid(0, files.size() + 1));
    }
    // Each report has at least one line, that of its warnings or a refusal, so 50 reports give 50
    // lines or more. Two runs that were silent alike would otherwise pass.
    QVERIFY(results.constFirst().count('\n') >= 50);
    if (oneFails) {
        // The comparison above shows only that both passes agree; these two lines show that they
        // failed for the reasons the test set up.
        QVERIFY(results.constFirst().contains("r17.txt: No valid data in Grid ! (row 201 has no volume)"));
        QVERIFY(results.constFirst().contains("OUT/r31-intervals.csv: There is an error saving the file !"));
    }
}

// Makes a QApplication, which the windows in sameFilesAsTheWindows() need, and so this test itself
// needs a Qt platform to run on, unlike the batch it starts.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
