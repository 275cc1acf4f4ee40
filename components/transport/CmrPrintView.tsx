"use client";

import { createPortal } from "react-dom";
import { Printer, X } from "lucide-react";
import { buttonClass } from "@/components/purchases/page-parts";
import type { CmrNote } from "@/lib/api/cmr";
import { cmrBoxes } from "@/lib/transport/cmr";

// When printing, only the sheet is shown: the app, the bar and the overlay's frame are left out.
const PRINT_CSS = `@media print {
  body > *:not(.cmr-print-root) { display: none !important; }
  .cmr-print-root { position: static !important; inset: auto !important; background: none !important; padding: 0 !important; overflow: visible !important; }
  .cmr-print-root .cmr-sheet { box-shadow: none !important; border: none !important; margin: 0 !important; max-width: none !important; }
}`;

export function CmrPrintView({ note, onClose }: { note: CmrNote; onClose: () => void }) {
  const boxes = cmrBoxes(note);
  return createPortal(
    <div className="cmr-print-root fixed inset-0 z-50 overflow-auto bg-slate-900/50 p-4" role="dialog" aria-modal="true" aria-label={`CMR ${note.cmr_number}`}>
      <style>{PRINT_CSS}</style>
      <div className="mx-auto mb-3 flex max-w-3xl items-center justify-between rounded-lg bg-white p-3 print:hidden" data-testid="cmr-print-bar">
        <span className="font-semibold">CMR {note.cmr_number}</span>
        <div className="flex gap-2">
          <button type="button" className={buttonClass.primary} onClick={() => window.print()}>
            <Printer className="h-4 w-4" aria-hidden /> Printează
          </button>
          <button type="button" className={buttonClass.secondary} onClick={onClose}>
            <X className="h-4 w-4" aria-hidden /> Închide
          </button>
        </div>
      </div>
      <article className="cmr-sheet mx-auto max-w-3xl bg-white p-6 text-sm text-slate-900 shadow-xl">
        <h1 className="text-center text-lg font-bold">SCRISOARE DE TRĂSURĂ INTERNAȚIONALĂ — CMR</h1>
        <p className="mb-4 text-center">Nr. {note.cmr_number}</p>
        <div className="grid grid-cols-2 border-l border-t border-slate-800">
          {boxes.map((box) => (
            <section key={box.number} className={`min-h-16 border-b border-r border-slate-800 p-2 ${box.wide ? "col-span-2" : ""}`}>
              <h2 className="text-[10px] font-semibold tracking-wide uppercase">
                {box.number}. {box.title.toLocaleUpperCase("ro-RO")}
              </h2>
              {box.lines.map((line, i) => (
                <p key={i}>{line}</p>
              ))}
            </section>
          ))}
        </div>
        <div className="mt-4 grid grid-cols-3 gap-2">
          {["22. Semnătură expeditor", "23. Semnătură transportator", "24. Semnătură destinatar"].map((title) => (
            <div key={title} className="h-20 border border-slate-800 p-2 text-[10px] font-semibold">
              {title}
            </div>
          ))}
        </div>
      </article>
    </div>,
    document.body,
  );
}
