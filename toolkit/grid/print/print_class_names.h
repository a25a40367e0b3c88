// Names the printing windows register.
#pragma once

namespace ext_class_name {

// The command profile of a printable window's preview commands, formatted
// with the printable object's address.
constexpr char kPpvCommandProfileNameFormat[] = "CExtPPVW_Printable::m_strPpvCommandProfileName = %p";

} // namespace ext_class_name
