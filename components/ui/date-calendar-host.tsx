"use client";

import { useCallback, useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { onDemand, useOnDemand } from "./on-demand";

const panel = onDemand(() => import("./date-calendar-panel"));

function isDateField(target: EventTarget | null): target is HTMLInputElement {
  return target instanceof HTMLInputElement && target.type === "date" && !target.disabled && !target.readOnly;
}

/** Watches the page's date fields and shows the calendar under the one the user opens it on. */
export function DateCalendarHost() {
  const [field, setField] = useState<HTMLInputElement | null>(null);
  const module = useOnDemand(panel, field !== null);
  const close = useCallback(() => setField(null), []);

  useEffect(() => {
    const onClick = (event: MouseEvent) => {
      if (isDateField(event.target)) setField(event.target);
    };
    const onKey = (event: KeyboardEvent) => {
      if (!isDateField(event.target)) return;
      if ((event.altKey && event.key === "ArrowDown") || event.key === "F4") {
        event.preventDefault();
        setField(event.target);
      } else if (event.key === "Escape" || event.key === "Tab" || event.key.length === 1 || event.key === "Backspace") {
        // Typing needs no calendar; it would only cover what lies below the field.
        setField(null);
      }
    };
    document.addEventListener("click", onClick, true);
    document.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("click", onClick, true);
      document.removeEventListener("keydown", onKey, true);
    };
  }, []);

  if (!field || !module) return null;
  return createPortal(<module.DateCalendarPanel field={field} onClose={close} />, document.body);
}
