/*
 * Decides which table format a file or byte buffer holds by its content. sniff reads the first 64
 * KiB through a Bytes reader and sends compound files and ZIP archives on to deeper checks. It
 * then recognises bare BIFF record streams and a list of other signatures, and finally looks for
 * SpreadsheetML or HTML markup, falling back to CSV. CompoundFile follows sector chains with
 * bounded walks to list directory entries and read the start of a stream. A file that is
 * recognised but not readable ends in a BatchError from Refuse or RefuseOldExcel, with a
 * translated description.
 */
#include "cli/input/ContentSniffer.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"

namespace lanchou::cli {
namespace {

using Bytes = ContentSniffer::Bytes;

// Measures the file once by seeking to its end. An unopened file or a failed tellg leaves size_ at
// 0, so every read returns nothing.
class FileBytes : public Bytes {
public:
    explicit FileBytes(const std::string& path) : in_(path, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            const std::streamoff end = in_.tellg();
            size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }
    std::string read(std::uint64_t offset, std::size_t size) override {
        if (offset >= size_) return {};
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
        std::string out(size, '\0');
        // clear() resets the eof or fail state left by an earlier short read, which would
        // otherwise make seekg and read do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(out.data(), static_cast<std::streamsize>(size));
        // gcount bounds the result when fewer bytes arrive than the size taken at open promised.
        out.resize(static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
        return out;
    }
    std::uint64_t size() const override { return size_; }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

// Views bytes the caller owns, without copying, so they must outlive the sniff. substr trims a
// read that runs past the end.
class MemoryBytes : public Bytes {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    std::string read(std::uint64_t offset, std::size_t size) override {
        if (offset >= bytes_.size()) return {};
        return std::string(bytes_.substr(static_cast<std::size_t>(offset), size));
    }
    std::uint64_t size() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
};

// Reading past the end gives all ones rather than data. The sector range checks stop at that
// value, and it matches no expected field.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) return 0xFFFFFFFF;
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, std::size_t at) {
    if (at + 2 > b.size()) return 0xFFFF;
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// looksLike is a catalogue key marked with LANCHOU_N_, so it is translated here before it enters
// the message.
[[noreturn]] void Refuse(const std::string& name, const char* looksLike) {
    throw BatchError(Format(Tr("%s: this looks like %s, not a table the tool reads (CSV, .xlsx, "
                               ".xls, .ods, SpreadsheetML 2003 or an HTML table)"),
                            name.c_str(), Tr(looksLike)));
}

[[noreturn]] void RefuseOldExcel(const std::string& name, const char* version) {
    throw BatchError(Format(Tr("%s: this is a workbook of %s; the tool reads Excel 97 and later. "
                               "Open it in a spreadsheet program and save it as .xlsx"),
                            name.c_str(), version));
}

// What a compound file holds, found through its directory. Every chain walk is
// bounded by the number of sectors the file can have, so a loop or a wild
// sector number ends the walk rather than the program.
class CompoundFile {
public:
    // A sector shift other than 9 or 12 leaves sectorSize_ at 0, and directory and streamStart
    // then return nothing.
    explicit CompoundFile(Bytes& bytes) : bytes_(bytes) {
        header_ = bytes.read(0, 512);
        const std::uint16_t shift = Le16(header_, 0x1E);
        if (shift != 9 && shift != 12) return;
        // Example: a shift of 9 on a 4096-byte file gives sectors_ = 4096 / 512 - 1 = 7, that is
        // sectors 0 to 6, with sector s at byte (s + 1) * 512.
        sectorSize_ = 1u << shift;
        // Sector s starts at (s + 1) * size: the header takes the first.
        sectors_ = bytes.size() / sectorSize_ - (bytes.size() >= sectorSize_ ? 1 : 0);
        readFatList();
    }

    // One directory record. Type 0 marks an unused slot and is dropped. SniffCompound matches type
    // 2 entries by name and takes the first type 5 entry as the root that holds the mini stream.
    struct Entry {
        std::string name;  // ASCII letters of the name, others as '?'
        int type = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    std::vector<Entry> directory() {
        std::vector<Entry> entries;
        if (sectorSize_ == 0) return entries;
        // The directory chain starts at the sector given at header offset 0x30. steps caps the
        // walk at both the sector count and 1024 sectors, so a looping chain ends.
        std::uint32_t s = Le32(header_, 0x30);
        for (std::uint64_t steps = 0; s < sectors_ && steps <= sectors_ && steps < 1024; ++steps) {
            const std::string sector =
                bytes_.read((std::uint64_t(s) + 1) * sectorSize_, sectorSize_);
            // Each sector holds 128-byte records: 4 in a 512-byte sector, 32 in a 4096-byte one.
            for (std::size_t at = 0; at + 128 <= sector.size(); at += 128) {
                Entry e;
                // Names are UTF-16 in at most 64 bytes. A length of 12 covers five characters plus
                // the null, so i runs 0, 2, 4, 6, 8.
                const std::size_t length = std::min<std::size_t>(Le16(sector, at + 0x40), 64);
                // The length counts the terminating null.
                for (std::size_t i = 0; i + 2 < length; i += 2) {
                    const std::uint16_t c = Le16(sector, at + i);
                    e.name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
                }
                e.type = static_cast<std::uint8_t>(sector[at + 0x42]);
                e.start = Le32(sector, at + 0x74);
                e.size = Le32(sector, at + 0x78);
                if (e.type != 0) entries.push_back(std::move(e));
            }
            s = next(s);
        }
        return entries;
    }

    // The first bytes of a stream, from the mini stream when it is short.
    std::string streamStart(const Entry& e, const Entry& root, std::size_t n) {
        if (sectorSize_ == 0) return {};
        // Streams at least as large as the cutoff at header offset 0x38 lie in regular sectors
        // starting at e.start. Smaller ones lie in the mini stream, which is carried in the root
        // entry's chain in 64-byte units.
        if (e.size >= Le32(header_, 0x38)) {
            if (e.start >= sectors_) return {};
            return bytes_.read((std::uint64_t(e.start) + 1) * sectorSize_, n);
        }
        // Example: start 20 with 512-byte sectors gives offset 1280, so the walk skips 2 sectors
        // along the root chain and reads 256 bytes into the third.
        const std::uint64_t offset = std::uint64_t(e.start) * 64;
        // A chain holds each sector once at most: a longer walk is a wild
        // start or a loop, and could take hours sector by sector.
        const std::uint64_t skip = offset / sectorSize_;
        if (skip >= sectors_) return {};
        std::uint32_t s = root.start;
        for (std::uint64_t k = skip; k > 0 && s < sectors_; --k) s = next(s);
        if (s >= sectors_) return {};
        return bytes_.read((std::uint64_t(s) + 1) * sectorSize_ + offset % sectorSize_, n);
    }

private:
    // The header lists the first 109 FAT sector numbers at 0x4C. Further ones come from a chain of
    // extra sectors starting at the number at 0x44; each such sector ends with the number of the
    // next, and at most 64 are followed.
    void readFatList() {
        for (std::size_t i = 0; i < 109; ++i) fat_.push_back(Le32(header_, 0x4C + 4 * i));
        std::uint32_t d = Le32(header_, 0x44);
        for (std::uint64_t steps = 0; d < sectors_ && steps < 64; ++steps) {
            const std::string sector =
                bytes_.read((std::uint64_t(d) + 1) * sectorSize_, sectorSize_);
            const std::size_t per = sectorSize_ / 4 - 1;
            for (std::size_t i = 0; i < per; ++i) fat_.push_back(Le32(sector, 4 * i));
            d = Le32(sector, 4 * per);
        }
    }
    // Finds the successor of sector s with one 4-byte read, without loading the table. With
    // 512-byte sectors, per is 128, so s = 300 is entry 44 of FAT sector 2. An unknown FAT sector
    // ends the chain with all ones.
    std::uint32_t next(std::uint32_t s) {
        const std::size_t per = sectorSize_ / 4;
        const std::size_t which = s / per;
        if (which >= fat_.size() || fat_[which] >= sectors_) return 0xFFFFFFFF;
        const std::string entry =
            bytes_.read((std::uint64_t(fat_[which]) + 1) * sectorSize_ + 4 * (s % per), 4);
        return Le32(entry, 0);
    }

    Bytes& bytes_;
    std::string header_;
    std::uint32_t sectorSize_ = 0;
    std::uint64_t sectors_ = 0;
    std::vector<std::uint32_t> fat_;
};

// Compares letters without regard to case, since stream names are matched case-insensitively.
bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// All entries are scanned before deciding. A password marker then wins over everything else, and a
// stream named Workbook wins over other document streams.
InputKind SniffCompound(Bytes& bytes, const std::string& name) {
    CompoundFile file(bytes);
    const std::vector<CompoundFile::Entry> entries = file.directory();
    const CompoundFile::Entry* workbook = nullptr;
    const CompoundFile::Entry* root = nullptr;
    bool book = false, encrypted = false, word = false, powerPoint = false;
    for (const auto& e : entries) {
        if (e.type == 5 && !root) root = &e;
        if (e.type != 2) continue;
        if (SameName(e.name, "Workbook")) workbook = &e;
        book = book || SameName(e.name, "Book");
        encrypted = encrypted || SameName(e.name, "EncryptionInfo");
        word = word || SameName(e.name, "WordDocument");
        powerPoint = powerPoint || SameName(e.name, "PowerPoint Document");
    }
    if (encrypted) {
        throw BatchError(Format(Tr("%s: the workbook is protected by a password; open it in a "
                                   "spreadsheet program, remove the password and save it again"),
                                name.c_str()));
    }
    if (workbook) {
        // BOF: record 0x0809, then the BIFF version.
        const std::string bof = root ? file.streamStart(*workbook, *root, 8) : std::string();
        if (Le16(bof, 0) == 0x0809 && Le16(bof, 4) == 0x0500) RefuseOldExcel(name, "Excel 5.0/95");
        return InputKind::Xls;
    }
    if (book) RefuseOldExcel(name, "Excel 5.0/95");
    if (word) Refuse(name, LANCHOU_N_("a Word 97-2003 document (.doc)"));
    if (powerPoint) Refuse(name, LANCHOU_N_("a PowerPoint 97-2003 presentation (.ppt)"));
    if (entries.empty()) return InputKind::Xls;  // damaged: the .xls reader says how
    Refuse(name, LANCHOU_N_("an OLE compound file without a workbook"));
}

// With a path, libzip opens the file itself. From memory, the whole buffer is copied into whole,
// which is declared before hold, so the archive is discarded before the buffer it reads goes away.
InputKind SniffZip(Bytes& bytes, const std::string& name, const std::string& path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = nullptr;
    std::string whole;
    if (!path.empty()) {
        source = zip_source_file_create(path.c_str(), 0, -1, &error);
    } else {
        whole = bytes.read(0, static_cast<std::size_t>(bytes.size()));
        source = zip_source_buffer_create(whole.data(), whole.size(), 0, &error);
    }
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // No archive took over the source, so it is freed here before Refuse throws.
    if (archive == nullptr) {
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        Refuse(name, LANCHOU_N_("a damaged ZIP archive"));
    }
    // zip_discard closes without writing, matching the read-only open. hold releases the archive
    // on every return and throw below.
    std::unique_ptr<zip_t, void (*)(zip_t*)> hold(archive, [](zip_t* z) { zip_discard(z); });
    zip_error_fini(&error);
    auto has = [&](const char* member) { return zip_name_locate(archive, member, 0) >= 0; };
    // The tests run in a fixed order: a workbook part decides first, then the mimetype member,
    // then parts that name other document kinds.
    if (has("xl/workbook.xml")) return InputKind::Xlsx;
    if (has("mimetype")) {
        std::string type;
        if (zip_file_t* f = zip_fopen(archive, "mimetype", 0)) {
            char buf[128];
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n > 0) type.assign(buf, static_cast<std::size_t>(n));
            zip_fclose(f);
        }
        // Only the first 128 bytes are read, and trailing whitespace such as a newline is dropped
        // before the exact comparisons.
        while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
            type.pop_back();
        if (type == "application/vnd.oasis.opendocument.spreadsheet") return InputKind::Ods;
        if (type.starts_with("application/vnd.oasis.opendocument.text"))
            Refuse(name, LANCHOU_N_("an OpenDocument text document (.odt)"));
        if (type.starts_with("application/vnd.oasis.opendocument"))
            Refuse(name, LANCHOU_N_("an OpenDocument file that is no spreadsheet"));
        if (type == "application/epub+zip") Refuse(name, LANCHOU_N_("an e-book (EPUB)"));
    }
    if (has("word/document.xml")) Refuse(name, LANCHOU_N_("a Word document (.docx)"));
    if (has("ppt/presentation.xml")) Refuse(name, LANCHOU_N_("a PowerPoint presentation (.pptx)"));
    if (has("xl/workbook.bin")) Refuse(name, LANCHOU_N_("an Excel binary workbook (.xlsb)"));
    Refuse(name, LANCHOU_N_("a ZIP archive without a workbook"));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The markup's first element, past the XML declaration, processing
// instructions, comments and the document type; empty when there is none.
// `doctype` gets the document type's text.
std::string FirstElement(const std::string& text, std::size_t at, std::string& doctype) {
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        // Text before any tag, such as a delimited line, means there is no markup, and the result
        // is empty.
        if (at >= text.size() || text[at] != '<') return {};
        // Comments are tested before the general <! case because their body may hold a > before
        // -->. Only <! declarations set doctype, so the last one seen counts.
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string::npos) return {};
            at = end + 3;
        } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            const std::size_t end = text.find('>', at + 2);
            if (end == std::string::npos) return {};
            if (text.compare(at, 2, "<!") == 0) doctype = Lower(text.substr(at, end - at));
            at = end + 1;
        } else {
            // The name runs over letters, digits, ':', '_' and '-', so '<ss:Workbook xmlns=...'
            // yields 'ss:Workbook'.
            std::size_t end = at + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                         text[end] == ':' || text[end] == '_' || text[end] == '-'))
                ++end;
            return text.substr(at + 1, end - at - 1);
        }
    }
    return {};
}

// A signature compared at offset 0 over exactly length bytes. looksLike stays untranslated until
// Refuse translates it.
struct Magic {
    const char* bytes;
    std::size_t length;
    const char* looksLike;
};

constexpr Magic kOtherFiles[] = {
    {"%PDF-", 5, LANCHOU_N_("a PDF document")},
    {"{\\rtf", 5, LANCHOU_N_("an RTF document")},
    {"\x89PNG", 4, LANCHOU_N_("a picture (PNG)")},
    {"\xFF\xD8\xFF", 3, LANCHOU_N_("a picture (JPEG)")},
    {"GIF8", 4, LANCHOU_N_("a picture (GIF)")},
    {"\x1F\x8B", 2, LANCHOU_N_("a gzip archive")},
    {"7z\xBC\xAF", 4, LANCHOU_N_("a 7-Zip archive")},
    {"Rar!", 4, LANCHOU_N_("a RAR archive")},
    {"\x7F"
     "ELF",
     4, LANCHOU_N_("a program (ELF)")},
};

}  // namespace

// The path is passed on so SniffZip can let libzip open the file directly instead of copying it
// into memory.
InputKind ContentSniffer::sniffFile(const std::string& path) {
    FileBytes bytes(path);
    return sniff(bytes, path, path);
}

// An empty path tells SniffZip to read the archive from these bytes.
InputKind ContentSniffer::sniffBytes(std::string_view bytes, const std::string& name) {
    MemoryBytes memory(bytes);
    return sniff(memory, name, {});
}

InputKind ContentSniffer::sniff(Bytes& bytes, const std::string& name, const std::string& path) {
    // Signatures and markup are judged on the first 64 KiB only. The compound and ZIP checks read
    // further through bytes.
    const std::string head = bytes.read(0, 64 * 1024);
    if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return SniffCompound(bytes, name);
    if (head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06"))
        return SniffZip(bytes, name, path);
    // A BIFF2, 3 or 4 workbook is a bare record stream that starts with its BOF.
    if (head.size() >= 4 && head[0] == '\x09' &&
        (head[1] == '\x00' || head[1] == '\x02' || head[1] == '\x04')) {
        // The record length must also be 4 to 16, so a file that merely starts with byte 0x09 and
        // one of those bytes is not refused on two bytes alone. Bytes 09 00 04 00 give length 4
        // and are refused.
        const std::uint16_t length = Le16(head, 2);
        if (length >= 4 && length <= 16) {
            RefuseOldExcel(name, head[1] == '\x00'   ? "Excel 2.x"
                                 : head[1] == '\x02' ? "Excel 3.0"
                                                     : "Excel 4.0");
        }
    }
    for (const Magic& m : kOtherFiles) {
        // When head is shorter than the signature, compare sees different lengths and returns
        // nonzero, so a tiny file never matches.
        if (head.compare(0, m.length, m.bytes, m.length) == 0) Refuse(name, m.looksLike);
    }

    // Markup, after a byte-order mark and blanks. UTF-16 is looked at through
    // its low bytes, which is all the ASCII names below need.
    std::string text;
    // Example: FF FE 3C 00 68 00 becomes "<h". A character with a nonzero high byte becomes '?',
    // and an odd last byte is dropped.
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        const bool little = head.starts_with("\xFF\xFE");
        for (std::size_t i = 2; i + 1 < head.size(); i += 2) {
            const char low = little ? head[i] : head[i + 1];
            const char high = little ? head[i + 1] : head[i];
            text.push_back(high == 0 ? low : '?');
        }
    } else {
        text = head.starts_with("\xEF\xBB\xBF") ? head.substr(3) : head;
    }
    std::string doctype;
    const std::string element = FirstElement(text, 0, doctype);
    // npos + 1 is 0: a name without a prefix is its own local name.
    const std::string local = Lower(element.substr(element.find(':') + 1));
    // lower is the whole head in lower case, searched for the SpreadsheetML namespace and for a
    // table tag.
    const std::string lower = Lower(text);
    // A root named workbook, under any prefix, counts as SpreadsheetML only when that namespace
    // appears somewhere in the first 64 KiB.
    if (local == "workbook" &&
        lower.find("urn:schemas-microsoft-com:office:spreadsheet") != std::string::npos)
        return InputKind::SpreadsheetMl;
    // HTML fragments are known by their first element, so a file starting with <table> or <meta>
    // counts as HTML without an html root.
    if (local == "html" || local == "table" || local == "head" || local == "body" ||
        local == "meta" || local == "title" || local == "style" ||
        doctype.starts_with("<!doctype html"))
        return InputKind::Html;
    // Other XML is refused unless it holds a table tag. Anything with no leading element falls
    // through to CSV.
    if (!element.empty() && text.find("<?xml") != std::string::npos) {
        if (lower.find("<table") != std::string::npos) return InputKind::Html;
        Refuse(name, LANCHOU_N_("an XML document that is no SpreadsheetML 2003 workbook"));
    }
    return InputKind::Csv;
}

}  // namespace lanchou::cli
