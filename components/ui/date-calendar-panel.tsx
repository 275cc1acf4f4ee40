"use client";

import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { DayPicker } from "react-day-picker";
import { ro } from "react-day-picker/locale";
import "react-day-picker/style.css";
import { dayOfIsoDate, isoDateOfDay, outOfRange } from "@/lib/ui/date-calendar";

const valueSetter = typeof window === "undefined" ? undefined : Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;

/** Writes the day as the user's typing would, so the screen's own change handler sees it. */
function enterDate(field: HTMLInputElement, day: Date) {
  valueSetter?.call(field, isoDateOfDay(day));
  field.dispatchEvent(new Event("input", { bubbles: true }));
  field.dispatchEvent(new Event("change", { bubbles: true }));
}

const GAP = 4;

// The calendar at the size and colours of the forms around it.
const CALENDAR_LOOK = {
  "--rdp-accent-color": "#4f46e5",
  "--rdp-accent-background-color": "#eef2ff",
  "--rdp-day-width": "2.25rem",
  "--rdp-day-height": "2.25rem",
  "--rdp-day_button-width": "2rem",
  "--rdp-day_button-height": "2rem",
  "--rdp-nav-height": "2.25rem",
  "--rdp-nav_button-width": "2rem",
  "--rdp-nav_button-height": "2rem",
} as CSSProperties;

/** Where the panel fits: under the field, else above it, inside the window. */
function placeUnder(field: HTMLElement, panel: HTMLElement): { left: number; top: number } {
  const box = field.getBoundingClientRect();
  const width = panel.offsetWidth;
  const height = panel.offsetHeight;
  const left = Math.max(GAP, Math.min(box.left, window.innerWidth - width - GAP));
  const below = box.bottom + GAP;
  const top = below + height <= window.innerHeight - GAP ? below : Math.max(GAP, box.top - height - GAP);
  return { left, top };
}

export function DateCalendarPanel({ field, onClose }: { field: HTMLInputElement; onClose: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const selected = dayOfIsoDate(field.value);
  const [month, setMonth] = useState<Date>(selected ?? dayOfIsoDate(field.min) ?? new Date());

  useLayoutEffect(() => {
    const update = () => ref.current && setPlace(placeUnder(field, ref.current));
    update();
    window.addEventListener("resize", update);
    window.addEventListener("scroll", update, true);
    return () => {
      window.removeEventListener("resize", update);
      window.removeEventListener("scroll", update, true);
    };
  }, [field]);

  useEffect(() => {
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (target !== field && !ref.current?.contains(target)) onClose();
    };
    const onFocus = (event: FocusEvent) => {
      const target = event.target as Node;
      if (target !== field && !ref.current?.contains(target)) onClose();
    };
    // A dialog around the field counts a press in the calendar (a child of the body) as outside it.
    const panel = ref.current;
    const keepInside = (event: Event) => event.stopPropagation();
    panel?.addEventListener("pointerdown", keepInside);
    document.addEventListener("pointerdown", onPointer, true);
    document.addEventListener("focusin", onFocus, true);
    // A field that leaves the page (its dialog closed) takes its calendar with it.
    const watch = new MutationObserver(() => {
      if (!field.isConnected) onClose();
    });
    watch.observe(document.body, { childList: true, subtree: true });
    return () => {
      panel?.removeEventListener("pointerdown", keepInside);
      document.removeEventListener("pointerdown", onPointer, true);
      document.removeEventListener("focusin", onFocus, true);
      watch.disconnect();
    };
  }, [field, onClose]);

  return (
    <div
      ref={ref}
      role="dialog"
      aria-label="Calendar"
      // Above dialogs and menus; a click inside keeps the field focused and typable.
      className="fixed z-[1000] rounded-lg border border-slate-200 bg-white p-2 text-sm shadow-lg"
      style={{ left: place?.left ?? 0, top: place?.top ?? 0, visibility: place ? "visible" : "hidden", pointerEvents: "auto" }}
      onMouseDown={(event) => event.preventDefault()}
    >
      <DayPicker
        // On the calendar's own root: its style sheet sets these there, over inherited ones.
        style={CALENDAR_LOOK}
        mode="single"
        locale={ro}
        weekStartsOn={1}
        month={month}
        onMonthChange={setMonth}
        selected={selected}
        disabled={outOfRange(field.min, field.max)}
        onSelect={(day) => {
          if (day) enterDate(field, day);
          onClose();
          field.focus();
        }}
      />
    </div>
  );
}
