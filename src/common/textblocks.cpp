/*
 * Cuts many strings out of one block: room() makes sure that the characters fit, the caller writes
 * them there, and take() makes a string of them and moves m_used past them and their NUL.
 */
#include "common/textblocks.h"

#include <algorithm>
#include <cstring>

QString TextBlocks::text(QStringView chars)
{
    if (chars.isEmpty())
        return take(0);
    QChar *const at = room(chars.size());
    std::memcpy(static_cast<void *>(at), chars.data(), size_t(chars.size()) * sizeof(QChar));
    return take(chars.size());
}

QChar *TextBlocks::room(qsizetype maxSize)
{
    // One character more for the NUL that follows a QString's characters.
    if (m_block.constAllocatedCapacity() - m_used < maxSize + 1) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(std::max(BlockSize, maxSize + 1)));
        m_used = 0;
    }
    return reinterpret_cast<QChar *>(m_block.data() + m_used);
}

QString TextBlocks::take(qsizetype size)
{
    if (size == 0)
        return QString(reinterpret_cast<const QChar *>(u""), 0); // empty, not null, and no room taken
    char16_t *const at = m_block.data() + m_used;
    at[size] = u'\0';
    m_used += size + 1;
    // The DataPointer made below takes over this reference; m_block keeps its own, so the block
    // outlives whichever goes first.
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), at, size));
}
