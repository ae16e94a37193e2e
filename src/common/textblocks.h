#pragma once

#include <QString>
#include <QStringView>

// Makes many short strings out of a few large blocks of memory. A string of its own for every
// field of a large report or table makes tens of thousands of small allocations, most of the
// cost of building it; these strings are written one after the other into a block instead, each
// referring to its place there. That is the form a QString has anyway when there is room before
// and after its characters: the strings of a block share its reference count, a change to one of
// them copies it first (or, for the last string of a block, works in the block), and the block is
// freed with the last string that refers to it.
class TextBlocks
{
public:
    // A string of these characters; an empty one (not a null one) takes no room.
    QString text(QStringView chars);

    // Room for up to `maxSize` characters; take(size) then makes the string of the first `size`
    // of them. Nothing else may be asked of the blocks in between.
    QChar *room(qsizetype maxSize);
    QString take(qsizetype size);

private:
    static constexpr qsizetype BlockSize = 1 << 15; // characters

    QString::DataPointer m_block;
    qsizetype m_used = 0;
};
