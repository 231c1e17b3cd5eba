/*
 * Holds an INI file in memory as a list of its lines and looks up or edits single lines, so
 * comments, blank lines and unrecognised text survive a rewrite. Key and section operations first
 * go through load(), which reads the file each time but parses it again only when its bytes have
 * changed. An edit is made in lines_ and save() then writes the whole list back. The positions
 * given by findKey() and findSection() therefore hold only until the next load() or edit.
 */
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

#include "platform/sys/ProgramFolder.h"

namespace sys {

namespace {

// Older files were written in code page 1252; its 0x80..0x9F block differs from Latin-1.
constexpr char16_t kWin1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One invalid UTF-8 sequence sends the whole file through code page 1252, where byte 0x80 becomes
// U+20AC and bytes outside 0x80..0x9F keep their own number. As save() writes UTF-8, such a file
// is converted by its first rewrite.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kWin1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

QString fold(const QString& s) {
    return s.trimmed().toCaseFolded();
}

// Cuts at the first '=', so "a=b=c" yields "b=c".
QString valueOf(const QString& line) {
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

QString keyOf(const QString& line) {
    return line.left(line.indexOf(QLatin1Char('='))).trimmed();
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

QString IniFile::filePath() const {
    const QFileInfo info(path_);
    return findFile(info.path(), info.fileName());
}

bool IniFile::exists() const {
    return QFileInfo::exists(filePath());
}

void IniFile::load() const {
    QByteArray bytes;
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // Equal bytes alone are not enough: a missing or empty file matches a fresh raw_, and after a
    // failed save lines_ holds an edit that raw_ does not.
    if (loaded_ && bytes == raw_) return;

    lines_.clear();
    raw_ = bytes;
    loaded_ = true;
    QString section;
    bool inSection = false;
    const QStringList texts = decode(bytes).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts[i];
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        if (i == texts.size() - 1 && text.isEmpty()) break;  // after the last line break
        Line line{text, {}, {}, false};
        const QString t = text.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            // Text after the bracket is ignored, and without a bracket the rest of the line is the
            // name: "[Abc] x" and "[Abc" both give "abc".
            section = fold(t.mid(1, close < 0 ? -1 : close - 1));
            inSection = true;
            line.section = section;
            line.isSection = true;
        } else if (inSection && !t.startsWith(QLatin1Char(';')) &&
                   t.indexOf(QLatin1Char('=')) > 0) {
            // A line above the first header, or one that starts with '=', gets no key, so lookups
            // pass over it and a rewrite keeps it.
            line.section = section;
            line.key = fold(keyOf(t));
        }
        lines_.push_back(std::move(line));
    }
}

void IniFile::save() const {
    QString text;
    // load() has cut the line endings, so every line gets CRLF here, the last one too, even if the
    // file came with bare LF.
    for (const Line& line : lines_) text += line.text + QLatin1String("\r\n");
    const QByteArray bytes = text.toUtf8();
    const QString target = filePath();
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // leaves the old contents in place.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        loaded_ = false;  // the next read takes the file as it is on disk
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(target), file.errorString())
                                     .toStdString());
    }
    raw_ = bytes;
}

int IniFile::findSection(const QString& section) const {
    const QString s = fold(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && lines_[i].section == s) return int(i);
    return -1;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    const QString s = fold(section);
    const QString k = fold(key);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i].key.isEmpty() && lines_[i].key == k && lines_[i].section == s) return int(i);
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    load();
    const int i = findKey(section, key);
    return i < 0 ? def : valueOf(lines_[i].text);
}

// "0x1F" gives 31. A missing key reads as empty text, which does not convert, so it gives def, as
// does a number too large for int.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const QString text = readString(section, key);
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    const QString text = readString(section, key);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok ? value != 0 : def;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    load();
    return findKey(section, key) >= 0;
}

bool IniFile::sectionExists(const QString& section) const {
    return !readSection(section).isEmpty();
}

QStringList IniFile::readSection(const QString& section) const {
    load();
    const QString s = fold(section);
    QStringList keys;
    QStringList folded;
    for (const Line& line : lines_) {
        // A key repeated in the section is listed once, in the spelling of its first line.
        if (line.key.isEmpty() || line.section != s || folded.contains(line.key)) continue;
        folded.append(line.key);
        keys.append(keyOf(line.text));
    }
    return keys;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    load();
    // A line break in a value would start a line of its own, a key or section nobody wrote.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line& line = lines_[existing];
        // The key keeps the file's spelling but loses the spaces around it: writing 5 over " Cor =
        // 3" gives "Cor=5".
        const QString text = keyOf(line.text) + QLatin1Char('=') + flat;
        if (text == line.text) return;
        line.text = text;
        save();
        return;
    }
    const QString k = key.trimmed();
    Line added{k + QLatin1Char('=') + flat, fold(section), fold(k), false};
    const int header = findSection(section);
    if (header >= 0) {
        size_t at = size_t(header) + 1;
        // The new line goes after the section's last key, so blank lines and comments before the
        // next header stay below it. With the header at 4, keys at 5 and 6 and a blank at 7, it is
        // inserted at 7; a section without keys takes it right under the header.
        for (size_t i = at; i < lines_.size() && !lines_[i].isSection; ++i)
            if (!lines_[i].key.isEmpty()) at = i + 1;
        lines_.insert(lines_.begin() + qsizetype(at), std::move(added));
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back({});
        lines_.push_back(
            {QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), fold(section), {}, true});
        lines_.push_back(std::move(added));
    }
    save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    load();
    const int i = findKey(section, key);
    if (i < 0) return;
    lines_.erase(lines_.begin() + i);
    save();
}

void IniFile::eraseSection(const QString& section) {
    load();
    const QString s = fold(section);
    const size_t before = lines_.size();
    bool erasing = false;
    // The predicate carries its state from line to line, so it relies on being called in file
    // order. Every block with this name goes, comments included.
    std::erase_if(lines_, [&](const Line& line) {
        if (line.isSection) erasing = line.section == s;
        return erasing;
    });
    if (lines_.size() != before) save();
}

}  // namespace sys
