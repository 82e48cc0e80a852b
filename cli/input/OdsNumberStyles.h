#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

// The number formats of an OpenDocument spreadsheet's cell styles, as the
// format codes the workbook writers take ("#,##0.00", "0%", "yyyy/m/d").
// Fed the XML of styles.xml and of content.xml's automatic styles; then
// format() answers for the style a cell or its column names. A data style
// with a part no format code expresses plainly (fractions, scientific, eras,
// weeks) gives General, as does a style beyond the limits.
class OdsNumberStyles : public XmlHandler {
public:
    static constexpr std::size_t kMaxStyles = 65536;
    static constexpr std::size_t kMaxCodeBytes = 255;
    static constexpr int kMaxParents = 8;

    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;

    // The format code of the cell style `cellStyle`, empty for General. Valid
    // while this object lives.
    std::string_view format(const std::string& cellStyle);

private:
    enum class Kind { None, Number, Percentage, Currency, Date, Time };
    struct DataStyle {
        std::string code;
        std::string positive;  // the style a "value()>=0" map applies
    };
    struct CellStyle {
        std::string data;
        std::string parent;
    };
    void literal(std::string_view text);
    void finishData();

    std::unordered_map<std::string, DataStyle> data_;
    std::unordered_map<std::string, CellStyle> cells_;
    std::unordered_map<std::string, std::string> resolved_;

    // The data style being read.
    Kind kind_ = Kind::None;
    int depth_ = 0;  // inside it
    std::string name_;
    std::string code_;
    std::string positive_;
    bool usable_ = true;
    bool inText_ = false;
    std::string text_;
};

}  // namespace lanchou::cli
