"use client";

import { useEffect, useState, type ComponentType } from "react";
import { dateFieldCalendar } from "@/lib/ui/date-calendar";

/**
 * The client's calendar on every date field, in the engines whose own picker does not serve
 * (the program's window on Linux): that one is stopped, so a field opens one calendar only.
 * Mounted once beside every page; elsewhere it does nothing and loads nothing.
 */
export function DateFieldCalendar() {
  const [Host, setHost] = useState<ComponentType | null>(null);
  useEffect(() => {
    if (dateFieldCalendar(navigator.userAgent) !== "client") return;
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
