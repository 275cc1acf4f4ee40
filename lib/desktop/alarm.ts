import { invokeNative, isDesktopShell } from "./bridge";

/** Tells the desktop's alarm to play or stop; true when the program answered. */
export async function nativeSetOrderAlarm(playing: boolean): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    await invokeNative("set_order_alarm", { playing });
    return true;
  } catch {
    return false;
  }
}

/** The desktop's alarm is armed on this device (failures are silent). */
export async function nativeSetAlarmActive(active: boolean): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    await invokeNative("set_alarm_active", { active });
  } catch {
    // A refused call leaves the native alarm as it was; the page keeps working.
  }
}

/** Keeps the display and the system awake while the alarm is armed (failures are silent). */
export async function nativeSetKeepAwake(enable: boolean): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    await invokeNative("set_keep_awake", { enable });
  } catch {
    // Nothing to do: the computer may go to sleep, the alarm itself still works.
  }
}
