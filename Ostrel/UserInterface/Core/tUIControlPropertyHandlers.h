#pragma once

#include "UserInterface/Core/tUIPropertyHandler.h"

#include <cstdint>

// "Width" and "Height": the size mirrors of the control, with the auto-size
// keywords as their text forms. Any other name fails.
class tSizePropertyHandler : public tUIPropertyHandler<uint32_t>
{
public:
    void mGetValue(const tUIObject* object, const tString& name, uint32_t& out) override;
    bool mReadFromString(tUIObject* object, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* object, const tString& name, uint32_t value) override;
    bool mWriteToString(const tUIObject* object, const tString& name, tString& out) override;
};

// "Enabled": the control's own enabled flag, "True" or "False".
class tEnabledPropertyHandler : public tUIPropertyHandler<bool>
{
public:
    void mGetValue(const tUIObject* object, const tString& name, bool& out) override;
    bool mReadFromString(tUIObject* object, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* object, const tString& name, bool value) override;
    bool mWriteToString(const tUIObject* object, const tString& name, tString& out) override;
};
