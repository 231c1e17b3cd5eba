#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace sys {

// A Windows-style INI file: sections and keys case-insensitive, values kept raw ("1,50" is one
// string), the file's order and comments kept on rewrite, the file created when first written.
// Each write saves at once, as the program's INI files are small and rarely written.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def) const;  // bad text -> def
    bool readBool(const QString& section, const QString& key, bool def) const;   // "1"/"0"
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    QStringList readSection(const QString& section) const;  // keys, file order

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Line {
        QString text;      // the raw line as read or written
        QString section;   // section it belongs to (lower-cased), for key lines
        QString key;       // lower-cased key, empty for comments/blank/section lines
        bool isSection = false;
    };
    void load() const;
    void save() const;
    int findKey(const QString& section, const QString& key) const;
    int findSection(const QString& section) const;

    QString path_;
    mutable std::vector<Line> lines_;
    mutable bool loaded_ = false;
    mutable qint64 loadedStamp_ = -1;
};

}  // namespace sys
