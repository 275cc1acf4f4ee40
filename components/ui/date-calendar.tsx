"use client";

import { useEffect, useState, type ComponentType } from "react";
import { engineHasDatePicker } from "@/lib/ui/date-calendar";

/**
 * A calendar for every date field, in engines that draw none (the program's window on Linux):
 * it opens on a click in the field or Alt+↓, and a typed date still goes straight in.
 * Mounted once beside every page; elsewhere it does nothing and loads nothing.
 */
export function DateFieldCalendar() {
  const [Host, setHost] = useState<ComponentType | null>(null);
  useEffect(() => {
    if (engineHasDatePicker(navigator.userAgent)) return;
    let live = true;
    import("./date-calendar-host").then(
      (module) => live && setHost(() => module.DateCalendarHost),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return Host ? <Host /> : null;
}
