"use client";

import { useState } from "react";
import * as Popover from "@radix-ui/react-popover";
import { Download } from "lucide-react";
import { supplierInvoicesApi, type ArchiveContent } from "@/lib/api/supplier-invoices";
import { ARCHIVE_PRESETS, archiveFileName, presetRange } from "@/lib/purchases/archive-range";
import { buttonClass, Field, inputClass } from "./page-parts";
import { useSaveAction } from "@/components/ui/use-save-action";

/** "Descarcă": the ZIP of the received invoices of a period. */
export function ArchiveMenu() {
  const [open, setOpen] = useState(false);
  const [content, setContent] = useState<ArchiveContent>("both");
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const download = async (dateFrom: string, dateTo: string) => {
    await runBusyWrite(async (done) => {
      await supplierInvoicesApi.exportZip({ date_from: dateFrom, date_to: dateTo, content }, archiveFileName(dateFrom, dateTo));
      done("Arhiva ZIP se descarcă.");
      setOpen(false);
    }, "Descărcare eșuată.");
  };
  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger asChild>
        <button type="button" className={buttonClass.secondary}>
          <Download className="h-4 w-4" aria-hidden /> Descarcă
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content align="end" sideOffset={6} aria-label="Descarcă arhivă" className="z-[70] w-80 space-y-3 rounded-xl border border-slate-200 bg-white p-3 shadow-lg">
          <Field label="Conținut arhivă">
            <select className={inputClass} value={content} onChange={(e) => setContent(e.target.value as ArchiveContent)}>
              <option value="xml">XML</option>
              <option value="pdf">PDF</option>
              <option value="both">Ambele</option>
            </select>
          </Field>
          <div>
            <p className="mb-1 text-xs font-medium text-slate-600">Perioadă</p>
            <div className="grid grid-cols-2 gap-1">
              {ARCHIVE_PRESETS.map((p) => (
                <button
                  key={p.months}
                  type="button"
                  disabled={busy}
                  className={buttonClass.small}
                  onClick={() => {
                    const range = presetRange(p.months);
                    void download(range.from, range.to);
                  }}
                >
                  {p.label}
                </button>
              ))}
            </div>
          </div>
          <div>
            <p className="mb-1 text-xs font-medium text-slate-600">Interval personalizat</p>
            <div className="flex items-center gap-1">
              <input type="date" aria-label="De la" className={inputClass} value={from} onChange={(e) => setFrom(e.target.value)} />
              <span>→</span>
              <input type="date" aria-label="Până la" className={inputClass} value={to} onChange={(e) => setTo(e.target.value)} />
            </div>
            <button type="button" className={`${buttonClass.primary} mt-2 w-full justify-center`} disabled={(!from && !to) || busy} onClick={() => void download(from, to)}>
              Descarcă intervalul
            </button>
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
