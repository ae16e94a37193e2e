/*
 * Stops the fuzzer with a message on standard error when a check does not hold. The equality check
 * compares with == first and turns the two values into text only when they differ, so its
 * arguments are then evaluated a second time and must have no side effects. The fuzzQuoted
 * overload is looked up where the macro is used, so a fuzzer can declare one for a type of its own
 * before its first check.
 */
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the fuzzer like a crash, so that the input is kept as an artifact.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Shows the two texts that should have been equal before stopping.
#define FUZZ_CHECK_EQUAL(actual, expected)                                                                             \
    do {                                                                                                               \
        if (!((actual) == (expected))) {                                                                               \
            std::fprintf(stderr, "%s:%d: %s differs from %s\n  actual:   %s\n  expected: %s\n", __FILE__, __LINE__,    \
                         #actual, #expected, fuzzQuoted(actual).constData(), fuzzQuoted(expected).constData());        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// A text with its control characters escaped, for the messages above.
inline QByteArray fuzzQuoted(const QString &text)
{
    // The quotes show blanks at either end, and an empty text as "".
    QByteArray out("\"");
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        else
            out += char(c.unicode());
    }
    return out + "\"";
}

inline QByteArray fuzzQuoted(const QByteArray &bytes)
{
    return fuzzQuoted(QString::fromLatin1(bytes));
}

// Without this overload a bool would be promoted to int and show as 1 or 0.
inline QByteArray fuzzQuoted(bool value)
{
    return value ? "true" : "false";
}

inline QByteArray fuzzQuoted(qsizetype value)
{
    return QByteArray::number(value);
}

// Where qsizetype is wider than int, an int converts equally well to it and to bool, so the call
// would be ambiguous without this overload.
inline QByteArray fuzzQuoted(int value)
{
    return QByteArray::number(value);
}
