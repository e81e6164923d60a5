#include "core/view/ShownLineCache.h"

#include <exception>
#include <string>

namespace vellumo {

void ShownLineCache::decodeWith(const LineDecoder& decoder) noexcept {
    lines_.clear();
    decoder_ = &decoder;
}

ShownLineCache::ShownLine& ShownLineCache::shownLine(std::size_t line) {
    if (const auto found = lines_.find(line); found != lines_.end()) {
        return found->second;
    }
    // Lines handed out under a Hold must stay where they are until it ends.
    if (holds_ == 0 && full()) {
        lines_.clear();
    }
    return lines_.try_emplace(line, LineColumns(*decoder_, text_->line(line))).first->second;
}

LineColumns& ShownLineCache::columns(std::size_t line) {
    return shownLine(line).columns;
}

const DecodedLine& ShownLineCache::stretch(std::size_t line, std::uint64_t fromColumn,
                                           std::uint64_t toColumn) {
    ShownLine& shown = shownLine(line);
    if (!shown.decoded || shown.fromColumn != fromColumn || shown.toColumn != toColumn) {
        shown.decoded = false;
        shown.columns.decodeStretch(fromColumn, toColumn, shown.stretch);
        shown.fromColumn = fromColumn;
        shown.toColumn = toColumn;
        shown.decoded = true;
    }
    return shown.stretch;
}

const DecodedLine& ShownLineCache::unshown(std::string_view reason,
                                           std::uint64_t fromColumn) noexcept {
    static const DecodedLine kNothing;
    try {
        const std::string text = "(this line cannot be shown: " + std::string(reason) + ")";
        unshownLine_.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            unshownLine_.text.push_back(static_cast<unsigned char>(text[i]));
            unshownLine_.column.push_back(fromColumn + i);
            unshownLine_.byte.push_back(0);
        }
        unshownLine_.column.push_back(fromColumn + text.size());
        unshownLine_.byte.push_back(0);
        return unshownLine_;
    } catch (const std::exception&) {
        return kNothing;
    }
}

ShownLineCache::Hold::Hold(ShownLineCache& cache) noexcept : cache_(cache) {
    if (cache_.holds_ == 0 && cache_.full()) {
        cache_.clear();
    }
    ++cache_.holds_;
}

ShownLineCache::Hold::~Hold() {
    --cache_.holds_;
}

} // namespace vellumo
