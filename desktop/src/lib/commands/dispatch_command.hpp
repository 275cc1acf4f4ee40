#pragma once
// The one handler through which the pages reach the program's native commands:
// pkcs11_sign, pkcs11_discover, set_keep_awake, set_order_alarm, set_alarm_active.
#include "shell/shell.hpp"

namespace lom {

// Answers true when `call.command` is one of the five (the call has then been
// answered through `call.reply`), false otherwise. The alarm commands take the
// AlarmState registered in `call.managed`.
bool dispatch_command(lom::shell::NativeCall& call);

}  // namespace lom
