"use client";

import { useEffect, useRef, useState } from "react";
import { Check, Copy, Download } from "lucide-react";
import { toast } from "sonner";
import { builtFileName } from "@/lib/documents/file-name";
import { SAMPLE_INVOICE as s } from "@/lib/portal/sample-invoice";
import { copyText } from "@/lib/ui/copy-text";
import { COPY_FAILED_TEXT } from "./BankTransferBox";

export const HIGHLIGHT_MS = 2_000;

function CopyRow({ label, value, copied, onCopy }: { label: string; value: string; copied: boolean; onCopy: () => void }) {
  return (
    <button
      type="button"
      onClick={onCopy}
      aria-label={`Copiază ${label}`}
      className="flex w-full items-center justify-between gap-2 rounded-md bg-slate-50 px-3 py-1.5 text-left text-sm hover:bg-slate-100"
    >
      <span>
        <span className="text-slate-500">{label}</span> <span className="font-mono text-slate-900">{value}</span>
      </span>
      {copied ? <Check className="h-4 w-4 text-emerald-600" aria-label="Copiat" /> : <Copy className="h-4 w-4 text-slate-400" aria-hidden />}
    </button>
  );
}

/** A static sample of an invoice page. */
export function SampleInvoicePage() {
  const payment = useRef<HTMLElement | null>(null);
  const [highlight, setHighlight] = useState(false);
  const [copied, setCopied] = useState<string | null>(null);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);

  const showPayment = () => {
    payment.current?.scrollIntoView?.({ behavior: "smooth", block: "start" });
    setHighlight(true);
    timers.current.push(setTimeout(() => setHighlight(false), HIGHLIGHT_MS));
  };
  const copy = async (id: string, value: string) => {
    if (!(await copyText(value))) {
      toast.error(COPY_FAILED_TEXT);
      return;
    }
    setCopied(id);
    timers.current.push(setTimeout(() => setCopied((c) => (c === id ? null : c)), 2_000));
  };
  const download = async () => {
    try {
      const { buildSampleInvoicePdf } = await import("@/lib/portal/sample-invoice-pdf");
      const bytes = await buildSampleInvoicePdf(s);
      const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: "application/pdf" }));
      const link = document.createElement("a");
      link.href = url;
      link.download = builtFileName`Factura_${s.id}.pdf`;
      document.body.appendChild(link);
      link.click();
      link.remove();
      timers.current.push(setTimeout(() => URL.revokeObjectURL(url), 1_500));
    } catch {
      toast.error("Descărcarea a eșuat. Încearcă din nou.");
    }
  };

  return (
    <main className="mx-auto max-w-4xl space-y-4 p-4 sm:p-8">
      <header className="flex flex-wrap items-center justify-between gap-2">
        <h1 className="text-2xl font-semibold text-slate-900">{`Factura #${s.id}`}</h1>
        <div className="flex gap-2">
          <button type="button" onClick={() => void download()} className="inline-flex items-center gap-1.5 rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium">
            <Download className="h-4 w-4" aria-hidden /> Descarcă
          </button>
          <button type="button" onClick={showPayment} className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-indigo-700">
            Plătește acum
          </button>
        </div>
      </header>
      <article className="space-y-4 rounded-xl border border-slate-200 bg-white p-5 text-sm">
        <div className="grid gap-4 sm:grid-cols-2">
          <div>
            <p className="text-xs font-semibold uppercase text-slate-500">Furnizor</p>
            <p className="font-medium">{s.issuer}</p>
            <p>{s.address}</p>
            <p>{`CUI: ${s.cui} · Reg. com.: ${s.regCom}`}</p>
          </div>
          <div>
            <p className="text-xs font-semibold uppercase text-slate-500">Client</p>
            <p className="font-medium">{s.client}</p>
            <p>{`CUI: ${s.clientCui}`}</p>
            <p>{`Data: ${s.date} · Scadență: ${s.dueDate}`}</p>
          </div>
        </div>
        <table className="w-full text-left">
          <thead className="border-b border-slate-200 text-xs uppercase text-slate-500">
            <tr>
              <th className="py-2">Produs</th>
              <th className="py-2">Cant.</th>
              <th className="py-2">Preț</th>
              <th className="py-2">TVA</th>
              <th className="py-2 text-right">Total</th>
            </tr>
          </thead>
          <tbody className="divide-y divide-slate-100">
            {s.lines.map((l) => (
              <tr key={l.name}>
                <td className="py-2">{l.name}</td>
                <td className="py-2">{l.quantity}</td>
                <td className="py-2">{`${l.price} Lei`}</td>
                <td className="py-2">{`${l.tax} Lei`}</td>
                <td className="py-2 text-right">{`${l.total} Lei`}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <div className="text-right">
          <p>{`Subtotal: ${s.subtotal} Lei`}</p>
          <p className="text-base font-semibold">{`Total de plată: ${s.total} Lei`}</p>
          <p className="text-xs text-slate-500">{`Total litere: ${s.totalInWords}`}</p>
        </div>
      </article>
      <section
        ref={payment}
        data-testid="sample-payment"
        data-highlighted={highlight}
        className={`space-y-2 rounded-xl border bg-white p-4 transition ${highlight ? "border-indigo-500 ring-4 ring-indigo-200" : "border-slate-200"}`}
      >
        <h2 className="text-base font-semibold">Plată</h2>
        <CopyRow label="Sumă:" value={`${s.total} Lei`} copied={copied === "amount"} onCopy={() => void copy("amount", s.total)} />
        <CopyRow label="IBAN:" value={s.iban} copied={copied === "iban"} onCopy={() => void copy("iban", s.iban)} />
        <CopyRow label="BIC/SWIFT:" value={s.bic} copied={copied === "bic"} onCopy={() => void copy("bic", s.bic)} />
        <CopyRow label="TREZORERIE:" value={s.treasury} copied={copied === "treasury"} onCopy={() => void copy("treasury", s.treasury)} />
      </section>
    </main>
  );
}
