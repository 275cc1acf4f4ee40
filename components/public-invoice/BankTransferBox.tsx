"use client";

import { useEffect, useRef, useState } from "react";
import { Check, Copy } from "lucide-react";
import { toast } from "sonner";
import type { PublicInvoice } from "@/lib/api/public-invoices";
import { amountText } from "@/lib/payments/collection";
import { copyText } from "@/lib/ui/copy-text";

export const COPY_FAILED_TEXT = "Copiere eșuată — selectează manual textul.";

function useCopied(): [string | null, (id: string, text: string) => Promise<void>] {
  const [copied, setCopied] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  const copy = async (id: string, text: string) => {
    if (!(await copyText(text))) {
      toast.error(COPY_FAILED_TEXT);
      return;
    }
    setCopied(id);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(null), 2_000);
  };
  return [copied, copy];
}

export function BankTransferBox({ invoice }: { invoice: PublicInvoice }) {
  const [copied, copy] = useCopied();
  const due = amountText(invoice.amount_due);
  const fields: [string, string, string][] = [
    ["Sumă", `${due} ${invoice.currency}`, due],
    ["Beneficiar", invoice.company_name, invoice.company_name],
    ["Descriere OP", `Factura ${invoice.document_number ?? ""}`, `Factura ${invoice.document_number ?? ""}`],
  ];
  const mark = (id: string) =>
    copied === id ? <Check className="h-4 w-4 text-emerald-600" aria-label="Copiat" /> : <Copy className="h-4 w-4 text-slate-400" aria-hidden />;
  return (
    <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-4" aria-label="Plată prin transfer bancar">
      <h2 className="text-base font-semibold text-slate-900">Plată prin transfer bancar</h2>
      {invoice.bank_accounts.length === 0 ? (
        <p className="text-sm text-slate-600">Niciun IBAN configurat de furnizor. Contactează-l direct pentru detalii de plată.</p>
      ) : (
        <ul className="space-y-2">
          {invoice.bank_accounts.map((a) => (
            <li key={a.id}>
              <button
                type="button"
                onClick={() => void copy(`iban-${a.id}`, a.iban)}
                className="flex w-full items-center justify-between gap-2 rounded-lg border border-slate-200 px-3 py-2 text-left hover:bg-slate-50"
              >
                <span>
                  <span className="block text-sm font-medium text-slate-900">
                    {a.bank_name || "Cont bancar"} {a.currency ? `(${a.currency})` : ""}
                    {a.is_default ? <span className="ml-2 rounded-full bg-emerald-100 px-2 text-xs text-emerald-800">Preferat</span> : null}
                  </span>
                  <span className="block font-mono text-sm text-slate-700">{a.iban}</span>
                </span>
                {mark(`iban-${a.id}`)}
              </button>
            </li>
          ))}
        </ul>
      )}
      <dl className="grid gap-2">
        {fields.map(([label, shown, value]) => (
          <div key={label}>
            <dt className="text-xs text-slate-500">{label}</dt>
            <dd>
              <button
                type="button"
                aria-label={`Copiază ${label}`}
                onClick={() => void copy(label, value)}
                className="flex w-full items-center justify-between gap-2 rounded-md bg-slate-50 px-3 py-1.5 text-left text-sm text-slate-900 hover:bg-slate-100"
              >
                {shown}
                {mark(label)}
              </button>
            </dd>
          </div>
        ))}
      </dl>
      <p className="text-xs text-slate-500">
        Statusul facturii se actualizează după ce furnizorul înregistrează plata (poate dura câteva zile lucrătoare pentru transferul interbancar).
      </p>
    </section>
  );
}
