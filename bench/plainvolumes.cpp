// plain-volumes: the benchmark's yardstick for `tarvel --ends E1,E2 --volumes OUT REPORT...`, the
// same job in plain C++ on the C library alone (no Qt, no C++ library), as the least that the job
// costs a program on this machine:
//
//   plain-volumes [--jobs N] E1 E2 OUT REPORT...
//
// Reads each report whole, keeps its lines that hold a ">" as the item reader keeps a line with
// neither a comma nor a quote (the blanks that every kept line starts with and those at its end
// dropped), divides them at the column ends as Fill Grid does, sums each interval's cut volume, or
// else its fill volume, exactly in integers, and writes the depth boundaries with the totals in
// "#.0" (with a decimal point) as the volume CSV, through a temporary file beside OUT that is
// synced and renamed. {name} in OUT stands for the report's name without its suffix. With --jobs,
// N reports at a time. Volumes with more than 9 decimals, and other input that the benchmark's
// reports do not hold, are refused, with exit status 1.
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A volume in billionths.
constexpr int64_t Scale = 1000000000;

struct Text
{
    const char *at;
    size_t size;
};

bool isBlank(char c)
{
    return c == ' ';
}

Text trimmed(Text text)
{
    while (text.size > 0 && isBlank(text.at[0])) {
        ++text.at;
        --text.size;
    }
    while (text.size > 0 && isBlank(text.at[text.size - 1]))
        --text.size;
    return text;
}

// Characters `from` to `to` (0-based, `to` excluded, SIZE_MAX: to the end) of `line`.
Text column(Text line, size_t from, size_t to)
{
    if (from >= line.size)
        return {line.at + line.size, 0};
    const size_t end = to < line.size ? to : line.size;
    return {line.at + from, end - from};
}

// "12.40" in billionths; false when it is no such number.
bool readVolume(Text text, int64_t &value)
{
    size_t k = 0;
    const bool negative = k < text.size && text.at[k] == '-';
    k += negative ? 1 : 0;
    int64_t whole = 0;
    size_t digits = 0;
    for (; k < text.size && text.at[k] >= '0' && text.at[k] <= '9'; ++k, ++digits) {
        if (whole > (INT64_MAX / Scale - 9) / 10)
            return false;
        whole = whole * 10 + (text.at[k] - '0');
    }
    int64_t part = 0;
    int64_t unit = Scale;
    if (k < text.size && text.at[k] == '.') {
        for (++k; k < text.size && text.at[k] >= '0' && text.at[k] <= '9'; ++k, ++digits) {
            if (unit == 1)
                return false;
            unit /= 10;
            part += (text.at[k] - '0') * unit;
        }
    }
    if (k != text.size || digits == 0)
        return false;
    value = (whole * Scale + part) * (negative ? -1 : 1);
    return true;
}

// The total in "#.0": to the nearest tenth, an exact half away from zero; nothing before the point
// for a zero whole part.
size_t formatTenths(int64_t value, char *out)
{
    const bool negative = value < 0;
    const int64_t tenths = ((negative ? -value : value) + Scale / 20) / (Scale / 10);
    char digits[24];
    int n = 0;
    for (int64_t whole = tenths / 10; whole > 0; whole /= 10)
        digits[n++] = char('0' + whole % 10);
    size_t size = 0;
    if (negative && tenths > 0)
        out[size++] = '-';
    while (n > 0)
        out[size++] = digits[--n];
    out[size++] = '.';
    out[size++] = char('0' + tenths % 10);
    return size;
}

struct Buffer
{
    char *bytes = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    bool append(const char *from, size_t count)
    {
        if (size + count > capacity) {
            const size_t wanted = (size + count) * 2;
            char *grown = static_cast<char *>(realloc(bytes, wanted));
            if (!grown)
                return false;
            bytes = grown;
            capacity = wanted;
        }
        memcpy(bytes + size, from, count);
        size += count;
        return true;
    }
    bool append(Text text) { return append(text.at, text.size); }
    bool append(const char *text) { return append(text, strlen(text)); }
};

bool readWhole(const char *path, Buffer &into)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    into.capacity = fstat(fd, &status) == 0 && status.st_size > 0 ? size_t(status.st_size) + 1 : 4096;
    into.bytes = static_cast<char *>(malloc(into.capacity));
    bool whole = into.bytes != nullptr;
    while (whole) {
        if (into.size == into.capacity) {
            char *grown = static_cast<char *>(realloc(into.bytes, into.capacity * 2));
            whole = grown != nullptr;
            if (!whole)
                break;
            into.bytes = grown;
            into.capacity *= 2;
        }
        const ssize_t got = read(fd, into.bytes + into.size, into.capacity - into.size);
        whole = got >= 0;
        if (got <= 0)
            break;
        into.size += size_t(got);
    }
    close(fd);
    return whole;
}

// The kept lines of a report: each holds a ">", without its line end and the blanks at its end.
struct Lines
{
    Text *lines = nullptr;
    size_t count = 0;
    size_t indent = SIZE_MAX; // the blanks that every kept line starts with
};

bool keptLines(const Buffer &report, Lines &kept)
{
    size_t capacity = 0;
    const char *at = report.bytes;
    const char *const end = report.bytes + report.size;
    while (at < end) {
        const char *lineEnd = static_cast<const char *>(memchr(at, '\n', size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        Text line{at, size_t(lineEnd - at)};
        at = lineEnd + 1;
        if (line.size > 0 && line.at[line.size - 1] == '\r')
            --line.size;
        if (!memchr(line.at, '>', line.size))
            continue;
        while (line.size > 0 && (line.at[line.size - 1] == ' ' || line.at[line.size - 1] == '\t'))
            --line.size;
        size_t indent = 0;
        while (indent < line.size && line.at[indent] == ' ')
            ++indent;
        if (indent < kept.indent)
            kept.indent = indent;
        if (kept.count == capacity) {
            capacity = capacity ? capacity * 2 : 1024;
            Text *grown = static_cast<Text *>(realloc(kept.lines, capacity * sizeof(Text)));
            if (!grown)
                return false;
            kept.lines = grown;
        }
        kept.lines[kept.count++] = line;
    }
    return true;
}

// The volume CSV of a report's kept lines, divided at the column ends.
bool volumesCsv(const Lines &kept, size_t end1, size_t end2, Buffer &csv)
{
    if (!csv.append("Depth,Volume\r\n"))
        return false;
    int64_t total = 0;
    Text lastEnd{"", 0};
    char number[32];
    for (size_t k = 0; k < kept.count; ++k) {
        const Text line{kept.lines[k].at + kept.indent, kept.lines[k].size - kept.indent};
        const Text depths = trimmed(column(line, 0, end1));
        const char *firstBlank = static_cast<const char *>(memchr(depths.at, ' ', depths.size));
        if (!firstBlank)
            return false;
        const Text initial{depths.at, size_t(firstBlank - depths.at)};
        size_t last = depths.size;
        while (!isBlank(depths.at[last - 1]))
            --last;
        lastEnd = {depths.at + last, depths.size - last};
        Text volume = trimmed(column(line, end1, end2));
        if (volume.size == 0)
            volume = trimmed(column(line, end2, SIZE_MAX));
        int64_t value = 0;
        if (!readVolume(volume, value))
            return false;
        if (!csv.append(initial) || !csv.append(",", 1))
            return false;
        if (k == 0 ? !csv.append("0.0") : !csv.append(number, formatTenths(total, number)))
            return false;
        if (!csv.append("\r\n", 2))
            return false;
        total += value;
    }
    return csv.append(lastEnd) && csv.append(",", 1) && csv.append(number, formatTenths(total, number))
           && csv.append("\r\n", 2);
}

// Writes `bytes` to a temporary file beside `path`, syncs it and renames it to `path`.
bool writeWhole(const char *path, const Buffer &bytes)
{
    const size_t length = strlen(path);
    char *temporary = static_cast<char *>(malloc(length + 8));
    if (!temporary)
        return false;
    memcpy(temporary, path, length);
    memcpy(temporary + length, ".XXXXXX", 8);
    const int fd = mkstemp(temporary);
    bool written = fd >= 0;
    for (size_t at = 0; written && at < bytes.size;) {
        const ssize_t put = write(fd, bytes.bytes + at, bytes.size - at);
        written = put > 0;
        at += written ? size_t(put) : 0;
    }
    written = written && fdatasync(fd) == 0;
    if (fd >= 0)
        written = close(fd) == 0 && written;
    written = written && rename(temporary, path) == 0;
    if (!written && fd >= 0)
        unlink(temporary);
    free(temporary);
    return written;
}

// OUT with {name} replaced by the report's file name without its last suffix.
char *outputPath(const char *output, const char *report)
{
    const char *base = strrchr(report, '/');
    base = base ? base + 1 : report;
    const char *dot = strrchr(base, '.');
    const size_t nameLength = dot && dot != base ? size_t(dot - base) : strlen(base);
    const char *placeholder = strstr(output, "{name}");
    const size_t length = strlen(output);
    char *path = static_cast<char *>(malloc(length + nameLength + 1));
    if (!path)
        return nullptr;
    if (!placeholder) {
        memcpy(path, output, length + 1);
        return path;
    }
    const size_t before = size_t(placeholder - output);
    memcpy(path, output, before);
    memcpy(path + before, base, nameLength);
    memcpy(path + before + nameLength, placeholder + 6, length - before - 6 + 1);
    return path;
}

bool doReport(const char *report, size_t end1, size_t end2, const char *output)
{
    Buffer bytes;
    Lines kept;
    Buffer csv;
    char *path = outputPath(output, report);
    const bool done = path && readWhole(report, bytes) && keptLines(bytes, kept) && kept.count > 0
                      && volumesCsv(kept, end1, end2, csv) && writeWhole(path, csv);
    free(path);
    free(bytes.bytes);
    free(kept.lines);
    free(csv.bytes);
    if (!done)
        fprintf(stderr, "plain-volumes: %s: refused\n", report);
    return done;
}

struct Work
{
    char **reports;
    int count;
    size_t end1;
    size_t end2;
    const char *output;
    int next;   // the next report to take, taken atomically
    int failed; // set atomically
};

void *worker(void *argument)
{
    Work &work = *static_cast<Work *>(argument);
    for (int k; (k = __atomic_fetch_add(&work.next, 1, __ATOMIC_RELAXED)) < work.count;) {
        if (!doReport(work.reports[k], work.end1, work.end2, work.output))
            __atomic_store_n(&work.failed, 1, __ATOMIC_RELAXED);
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    int jobs = 1;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "--jobs") == 0) {
        jobs = atoi(argv[2]);
        first = 3;
    }
    if (argc - first < 4 || jobs < 1 || jobs > 256) {
        fprintf(stderr, "usage: plain-volumes [--jobs N] E1 E2 OUT REPORT...\n");
        return 2;
    }
    Work work{argv + first + 3,
              argc - first - 3,
              size_t(atoi(argv[first])),
              size_t(atoi(argv[first + 1])),
              argv[first + 2],
              0,
              0};
    if (work.end1 >= work.end2) {
        fprintf(stderr, "plain-volumes: the column ends are out of order\n");
        return 2;
    }
    pthread_t threads[256];
    int started = 0;
    for (; started < jobs - 1 && started < work.count - 1; ++started) {
        if (pthread_create(&threads[started], nullptr, worker, &work) != 0)
            break;
    }
    worker(&work);
    for (int k = 0; k < started; ++k)
        pthread_join(threads[k], nullptr);
    return work.failed ? 1 : 0;
}
