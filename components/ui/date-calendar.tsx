"use client";

import { useEffect, useState } from "react";
import { dateFieldCalendar } from "@/lib/ui/date-calendar";
import { DateCalendarHost } from "./date-calendar-host";

/**
 * The client's calendar on every date field, in the engines whose own picker does not serve
 * (the program's window on Linux): that one is stopped, so a field opens one calendar only.
 * Mounted once beside every page; elsewhere it does nothing, and its panel loads on first use.
 */
export function DateFieldCalendar() {
  const [wanted, setWanted] = useState(false);
  useEffect(() => setWanted(dateFieldCalendar(navigator.userAgent) === "client"), []);
  return wanted ? <DateCalendarHost /> : null;
}
