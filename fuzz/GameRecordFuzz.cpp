// The campaign record read from hostile text: never a crash, and what it reads writes out and reads
// back to the same record text.
#include "fuzz/FuzzSupport.h"
#include "game/persistence/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::Quiet(), true);
    (void)ready;
    std::optional<game::GameData> record = game::GameData::FromJson(fuzz::Text(data, size));
    if (!record) return 0;
    (void)record->Check();
    const std::string once = record->ToJson();
    std::optional<game::GameData> again = game::GameData::FromJson(once);
    if (!again || again->ToJson() != once) __builtin_trap();  // the written record does not read back
    (void)again->Check();
    return 0;
}
