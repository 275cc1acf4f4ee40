"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { onDemand, useLoadWhenIdle, useOnDemand } from "./on-demand";

const panel = onDemand(() => import("./date-calendar-panel"));
const pieces = [panel] as const;

function isDateField(target: EventTarget | null): target is HTMLInputElement {
  return target instanceof HTMLInputElement && target.type === "date" && !target.disabled && !target.readOnly;
}

/**
 * Watches the page's date fields and shows the calendar under the one the user opens it on,
 * in place of the engine's own picker, which a click's default action would open.
 */
export function DateCalendarHost() {
  const [field, setField] = useState<HTMLInputElement | null>(null);
  const open = useRef<HTMLInputElement | null>(null);
  open.current = field;
  const module = useOnDemand(panel, field !== null);
  useLoadWhenIdle(pieces);
  const close = useCallback(() => setField(null), []);

  useEffect(() => {
    const onClick = (event: MouseEvent) => {
      if (!isDateField(event.target)) return;
      event.preventDefault();
      setField(event.target);
    };
    const onKey = (event: KeyboardEvent) => {
      const shown = open.current;
      // Escape closes the calendar alone: the dialog or form around the field never sees it.
      if (event.key === "Escape" && shown) {
        event.preventDefault();
        event.stopImmediatePropagation();
        setField(null);
        if (document.activeElement !== shown && shown.isConnected) shown.focus();
        return;
      }
      if (!isDateField(event.target)) return;
      // Space opens it too, and does nothing else: its default would scroll the page from under it.
      if ((event.altKey && event.key === "ArrowDown") || event.key === "F4" || event.key === " ") {
        event.preventDefault();
        setField(event.target);
      } else if (event.key === "Tab" || event.key.length === 1 || event.key === "Backspace" || event.key === "Delete") {
        // Typing needs no calendar; it would only cover what lies below the field.
        setField(null);
      }
    };
    document.addEventListener("click", onClick, true);
    // On the window as it captures: ahead of the dialogs' Escape (on the document) and the forms' (bubbling).
    window.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("click", onClick, true);
      window.removeEventListener("keydown", onKey, true);
    };
  }, []);

  if (!field || !module) return null;
  return createPortal(<module.DateCalendarPanel field={field} onClose={close} />, document.body);
}
