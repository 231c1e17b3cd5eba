#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace sys {

// An INI file ("[section]" lines followed by "key=value" lines): sections and keys
// case-insensitive, values kept raw ("1,50" is one string), the file's order and comments kept on
// rewrite, the file created when first written. The file name is matched without regard to case.
// Each write saves at once (CRLF, UTF-8), as the program's INI files are small and rarely written;
// a failed write throws std::runtime_error. Every read sees what another object or program last
// wrote to the file.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def) const;  // bad text -> def
    // "0" false, any other integer true; the words true/false too; anything else -> def
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;       // holds at least one key
    QStringList readSection(const QString& section) const;  // keys, file order

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);  // "1"/"0"
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Line {
        QString text;     // the raw line as read or written
        QString section;  // case-folded name of the section it belongs to (or names)
        QString key;      // case-folded key, empty for comments/blank/section/unknown lines
        bool isSection = false;
    };
    QString filePath() const;
    void load() const;
    void save() const;
    int findKey(const QString& section, const QString& key) const;
    int findSection(const QString& section) const;

    QString path_;
    mutable std::vector<Line> lines_;
    mutable QByteArray raw_;  // the bytes lines_ came from, to notice another writer
    mutable bool loaded_ = false;
};

}  // namespace sys
