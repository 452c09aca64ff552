/*
 * Builds a tooltip text from component fields, interface texts and a key hint, and hands it to the
 * ReactToPointer on the same object. Update rebuilds it each frame through Message, which collects
 * lines and lets JoinLines drop the empty ones.
 */
#include "game/presentation/RecordTooltip.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/content/LocalizeManager.h"
#include "game/presentation/ReactToPointer.h"

namespace game {

CLAIMDESK_COMPONENT(RecordTooltip);

void RecordTooltip::Describe(engine::Fields<RecordTooltip>& f) {
    f.Field("Fields", &RecordTooltip::Fields)
        .Field("TextIds", &RecordTooltip::TextIds)
        .Field("Keys", &RecordTooltip::Keys);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        // The break goes in only once something has been written, so "A", "", "B" gives two lines
        // with no blank one between or at the ends.
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

std::string FieldLines(const engine::GameObject& go, const std::vector<std::string>& fields) {
    std::vector<std::string> lines;
    for (const std::string& name : fields)
        for (const auto& c : go.components()) {
            const engine::ComponentType* t = c->type();
            const engine::FieldInfo* f = t && t->info ? t->info->FindField(name) : nullptr;
            // The first component that has a field of this name settles it: the search stops there
            // even if the value is not text, and then the name adds no line.
            if (!f) continue;
            engine::Json j = f->write(t->ccast(c.get()));
            if (j.is_string()) lines.push_back(j.get<std::string>());
            break;
        }
    return JoinLines(lines);
}

std::string RecordTooltip::Message() const {
    std::vector<std::string> lines{FieldLines(gameObject(), Fields)};
    for (int id : TextIds) lines.push_back(InterfaceText(id, ""));
    // Checked here because the brackets would make even an empty hint a non-empty line.
    if (!Keys.empty()) lines.push_back("[" + Keys + "]");
    return JoinLines(lines);
}

void WriteTooltip(engine::GameObject& go, std::string message) {
    auto* r = go.GetComponent<ReactToPointer>();
    if (r && r->TooltipMessage != message) r->TooltipMessage = std::move(message);
}

// Every frame: the record's texts arrive after the object starts, and the language may change.
void RecordTooltip::Update() {
    WriteTooltip(gameObject(), Message());
}

}  // namespace game
