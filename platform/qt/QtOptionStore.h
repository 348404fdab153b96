// The option store on QSettings. A subkey "Software\<organisation>\<application>[\<group>...]"
// is the user's settings file of that organisation and application (native format, user scope);
// the groups and the value name make the key inside it. Numbers are kept as decimal text.
#pragma once

#include "foundation/OptionStore.h"

class CQtOptionStore : public IOptionStore {
public:
    // Syncs the file first, so that a change written by another program is seen.
    bool ReadDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t& value) override;
    bool WriteDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t value) override;
};
