/*
 * Keeps the items in one of two vectors, with the type code deciding which; each operation on
 * items branches on that code. Counts and index checks go through ListCount, which leaves out the
 * spare slot, and insertion and removal keep that slot last. Values of other types are converted
 * on the way in, so a text put into an integer list is read by LeadingNumber and then rounded and
 * clamped by toInt16.
 */
#include "Easy_Array.h"

#include "ProgramEnd.h"

#include <cmath>
#include <limits>

namespace {

qint16 toInt16(double value)
{
    // Halves go to the even neighbour, as the host's integer conversion does.
    double rounded = std::nearbyint(value);
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(rounded))
        return 0;
    // Values outside the range are clamped: 40000 becomes 32767. Inside it, 2.5 becomes 2 and 3.5
    // becomes 4.
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(rounded);
}

qint16 integerOf(const QVariant &item)
{
    // Texts take their own route because QVariant converts a text as a whole: "12abc" would give 0
    // there, and gives 12 here.
    if (item.typeId() == QMetaType::QString || item.typeId() == QMetaType::QByteArray)
        return toInt16(LeadingNumber(item.toString()));
    return toInt16(item.toDouble());
}

QString textBeforeNul(QString text)
{
    int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace

double LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    auto digits = [&] {
        // isDigit accepts the digits of other scripts too; the limit of 128 leaves 0 to 9.
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    };
    digits();
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        digits();
    }
    // An exponent mark counts only with digits after it: for "3E+" the scan falls back to this
    // place and reads 3.
    int mantissaEnd = i;
    if (i < text.size() && (text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int exponentStart = i;
        digits();
        if (i == exponentStart)
            i = mantissaEnd;
    }
    QString number = text.mid(start, i - start);
    number.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('e'));
    bool ok = false;
    double value = number.toDouble(&ok);
    // A lone sign or an exponent too large for a double fails the conversion and so gives 0.
    return ok ? value : 0.0;
}

QString SignedText(qint16 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

void Easy_Array::New_Array(const QString &sType)
{
    m_type = sType;
    Clear();
}

void Easy_Array::Clear()
{
    // Both vectors go back to the spare slot alone, so a change of type never brings back old
    // items.
    m_strings = {QString()};
    m_integers = {0};
}

QVariant Easy_Array::emptyValue() const
{
    if (isStrings())
        return QString();
    if (isIntegers())
        return qint16(0);
    return {};
}

qint16 Easy_Array::ListCount() const
{
    if (isStrings())
        return qint16(m_strings.size() - 1);
    if (isIntegers())
        return qint16(m_integers.size() - 1);
    return 0;
}

QVariant Easy_Array::List(int index) const
{
    if (!isTyped() || index < 0 || index >= ListCount())
        return emptyValue();
    return isStrings() ? QVariant(m_strings[index]) : QVariant(m_integers[index]);
}

QVariant Easy_Array::List_By_Name(const QString &Name) const
{
    if (isStrings()) {
        for (const QString &item : m_strings)
            if (item.compare(Name, Qt::CaseInsensitive) == 0)
                return item;
    } else if (isIntegers()) {
        // Integers are compared in their SignedText form: 5 is found by " 5" and not by "5". The
        // spare slot makes " 0" match in any integer list.
        for (qint16 item : m_integers)
            if (SignedText(item) == Name)
                return item;
    }
    return QStringLiteral("#FIN#");
}

qint16 Easy_Array::Find_Index(const QString &Name) const
{
    if (isStrings()) {
        for (int i = 0; i < m_strings.size(); ++i)
            if (m_strings[i] == Name)
                return qint16(i);
    } else if (isIntegers()) {
        for (int i = 0; i < m_integers.size(); ++i)
            if (SignedText(m_integers[i]) == Name)
                return qint16(i);
    }
    // 0 stands for no match as well as for the first item, so a caller who must tell them apart
    // has to look at the item.
    return 0;
}

void Easy_Array::Update(const QVariant &strItem, int index)
{
    // Only real items are replaced: the spare slot must stay empty for the lookups by name.
    if (index < 0 || index >= ListCount())
        return;
    if (isStrings())
        m_strings[index] = textBeforeNul(strItem.toString());
    else if (isIntegers())
        m_integers[index] = integerOf(strItem);
}

void Easy_Array::AddItem(const QVariant &strItem, int index)
{
    if (!isTyped())
        return;
    // ListCount is the index of the spare slot, so an append pushes the spare one place on and
    // keeps it last.
    if (index == -1)
        index = ListCount();
    // A list of 32767 items takes no more, since ListCount could not hold a larger count.
    if (index < 0 || index > ListCount() || ListCount() == std::numeric_limits<qint16>::max()) {
        outOfBounds();
        return;
    }
    if (isStrings())
        m_strings.insert(index, textBeforeNul(strItem.toString()));
    else
        m_integers.insert(index, integerOf(strItem));
}

void Easy_Array::RemoveItem(int index)
{
    // The index ListCount is refused, which keeps the spare slot from being removed.
    if (!isTyped() || index < 0 || index >= ListCount()) {
        outOfBounds();
        return;
    }
    if (isStrings())
        m_strings.removeAt(index);
    else
        m_integers.removeAt(index);
}

void Easy_Array::Assign(const Easy_Array &Original)
{
    // Defined for string lists only; an integer list keeps its items.
    if (!isStrings())
        return;
    m_strings.clear();
    // List and ListCount leave out the source's spare slot, so this list adds its own afterwards.
    // Items of an integer list arrive as plain text, 5 as "5" without the leading space.
    for (int i = 0; i < Original.ListCount(); ++i)
        m_strings.append(Original.List(i).toString());
    m_strings.append(QString());
}

void Easy_Array::outOfBounds()
{
    EndProgramWithError(QStringLiteral("Array Error"),
                        QStringLiteral("Out of bounds Arrays exception!\nThe application will now end."));
}
