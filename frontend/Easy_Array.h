#pragma once
// A growable list of strings or 16-bit integers with list-box-like operations. The underlying arrays
// always hold one spare slot past the last item (an empty string or 0); lookups by name see it too.
#include <QString>
#include <QVariant>
#include <QVector>

class Easy_Array {
public:
    // "s" for strings, "i" for 16-bit integers; any other code makes an unusable list.
    void New_Array(const QString &sType);
    void Clear();
    // The first item equal to Name (strings: without regard to case), or the text "#FIN#".
    QVariant List_By_Name(const QString &Name) const;
    // The first index whose item equals Name (strings: with case; integers: as Str$ writes them), or 0.
    qint16 Find_Index(const QString &Name) const;
    void Update(const QVariant &strItem, int index);
    // Inserts at index; -1 appends. An index outside the grown list ends the program.
    void AddItem(const QVariant &strItem, int index = -1);
    // The item at index, or the empty value when index is ListCount or more.
    QVariant List(int index) const;
    qint16 ListCount() const;
    void RemoveItem(int index);
    template <class Target> void Transfer_ListBox(Target &lst) const;
    template <class Target> void ADD_Transfer_ListBox(Target &lst) const;
    void Assign(const Easy_Array &Original);

private:
    bool isStrings() const { return m_type == QLatin1String("s"); }
    bool isIntegers() const { return m_type == QLatin1String("i"); }
    bool isTyped() const { return isStrings() || isIntegers(); }
    QVariant emptyValue() const;
    // Ends the program; under a test's end hook it returns and the operation changes nothing.
    static void outOfBounds();

    QString m_type;
    QVector<QString> m_strings{QString()};
    QVector<qint16> m_integers{0};
};

// The number at the start of a text the way the classic Val reads it: leading blanks, sign, digits,
// a fraction and an exponent; 0 when there is none.
double LeadingNumber(const QString &text);
// A whole number as the classic Str$ writes it: one leading space in place of a plus sign.
QString SignedText(qint16 value);

template <class Target> void Easy_Array::Transfer_ListBox(Target &lst) const
{
    lst.Clear();
    ADD_Transfer_ListBox(lst);
}

template <class Target> void Easy_Array::ADD_Transfer_ListBox(Target &lst) const
{
    if (!isTyped())
        return;
    for (int i = 0; i < ListCount(); ++i)
        lst.AddItem(List(i));
}
