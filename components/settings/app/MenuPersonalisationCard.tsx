"use client";

import { useEffect, useState } from "react";
import { hideableMenuSections, loadHiddenMenuLabels, saveHiddenMenuLabels } from "@/lib/menu/hidden-sections";

/** Which sections of the side menu show on this device (ticked = shown). */
export function MenuPersonalisationCard() {
  const [hidden, setHidden] = useState<string[]>([]);
  useEffect(() => setHidden(loadHiddenMenuLabels()), []);

  const toggle = (label: string, shown: boolean) => {
    const next = shown ? hidden.filter((l) => l !== label) : [...hidden, label];
    setHidden(next);
    saveHiddenMenuLabels(next);
  };

  return (
    <div className="space-y-2 py-3">
      <p className="text-sm text-slate-600">Bifează ce vrei să apară în meniul din stânga. Debifează ce nu folosești. Setarea e per dispozitiv.</p>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
        {hideableMenuSections.map((label) => (
          <label key={label} className="flex items-center gap-2 text-sm text-slate-800">
            <input type="checkbox" checked={!hidden.includes(label)} onChange={(e) => toggle(label, e.target.checked)} />
            {label}
          </label>
        ))}
      </div>
    </div>
  );
}
