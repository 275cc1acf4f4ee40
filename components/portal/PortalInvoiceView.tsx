"use client";

import { errorText } from "@/lib/api/error-text";
import { useRef, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, Copy, CreditCard, Download } from "lucide-react";
import { toast } from "sonner";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { portalApi } from "@/lib/api/portal";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { money2 } from "@/lib/offers/offer-totals";
import { amountInWords } from "@/lib/portal/amount-in-words";
import { commaAmount, documentKindLabel, invoiceDue, portalInvoiceStatus } from "@/lib/portal/portal-labels";

// The card provider's library comes with the payment, not with the page.
const CardPaymentForm = dynamic(() => import("./CardPaymentForm").then((m) => m.CardPaymentForm), {
  ssr: false,
  loading: () => <p className="text-sm text-slate-500">Se încarcă…</p>,
});

export interface PortalInvoiceLine {
  name: string;
  description?: string | null;
  unit?: string | null;
  quantity: number | string;
  unit_price: number | string;
  vat_rate: number | string;
  total: number | string;
}

export interface PortalInvoice {
  id: number;
  document_type?: string;
  document_number: string;
  issue_date?: string | null;
  due_date?: string | null;
  status: string;
  client_name?: string | null;
  client_cui?: string | null;
  client_address?: string | null;
  currency: string;
  subtotal: string | number;
  vat_total: string | number;
  total: string | number;
  paid_amount?: string | number | null;
  notes?: string | null;
  items: PortalInvoiceLine[];
  company?: { name?: string; address?: string; city?: string; county?: string; cui?: string; registration_number?: string | null; is_vat_payer?: boolean };
  bank_accounts?: { id: number; bank_name?: string | null; iban: string; currency?: string | null; is_default?: boolean }[];
}

export const PAY_HIGHLIGHT_MS = 1_800;
export const REFETCH_AFTER_PAYMENT_MS = 2_000;
const COPIED_MS = 2_000;

function IbanRow({ account }: { account: NonNullable<PortalInvoice["bank_accounts"]>[number] }) {
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(account.iban);
      setCopied(true);
      setTimeout(() => setCopied(false), COPIED_MS);
    } catch {
      toast.error("Copiere eșuată — selectează manual.");
    }
  };
  return (
    <li className="flex flex-wrap items-center gap-2 text-sm">
      <span className="font-medium text-slate-900">{account.bank_name || "IBAN"}</span>
      {account.is_default ? <span className="rounded bg-emerald-100 px-1.5 text-xs text-emerald-800">Preferat</span> : null}
      {account.currency ? <span className="text-slate-500">({account.currency})</span> : null}
      <button type="button" onClick={() => void copy()} title="Copiază IBAN" className="inline-flex items-center gap-1 rounded border border-slate-300 px-2 py-0.5 font-mono text-xs hover:bg-slate-50">
        {account.iban} {copied ? <Check className="h-3.5 w-3.5 text-emerald-600" aria-label="Copiat" /> : <Copy className="h-3.5 w-3.5" aria-hidden />}
      </button>
    </li>
  );
}

/** One invoice as the customer sees it, printable, with its card and transfer payment. */
export function PortalInvoiceView({ invoice }: { invoice: PortalInvoice }) {
  const queryClient = useQueryClient();
  const payment = useRef<HTMLElement>(null);
  const [highlight, setHighlight] = useState(false);
  const [intent, setIntent] = useState<{ client_secret: string; publishable_key: string } | null>(null);
  const [starting, setStarting] = useState(false);
  const due = invoiceDue(invoice.total, invoice.paid_amount);
  const totalInWords = amountInWords(Number(invoice.total), invoice.currency);
  const company = invoice.company ?? {};

  const goPay = () => {
    payment.current?.scrollIntoView?.({ behavior: "smooth", block: "start" });
    setHighlight(true);
    setTimeout(() => setHighlight(false), PAY_HIGHLIGHT_MS);
  };

  const startCard = async () => {
    setStarting(true);
    try {
      setIntent(await portalApi.createInvoicePayIntent(invoice.id));
    } catch (error) {
      toast.error(errorText(error, "Plata cu cardul nu este disponibilă momentan."));
    } finally {
      setStarting(false);
    }
  };

  const paid = () => {
    toast.success("Plată finalizată cu succes. Mulțumim!");
    setIntent(null);
    setTimeout(() => void queryClient.invalidateQueries({ predicate: (q) => String(q.queryKey[0]).startsWith("portal-") }), REFETCH_AFTER_PAYMENT_MS);
  };

  const copyAmount = async (e: React.MouseEvent<HTMLInputElement>) => {
    e.currentTarget.select();
    try {
      await navigator.clipboard.writeText(due.rest.toFixed(2));
    } catch {
      // Selected: the customer can copy it by hand.
    }
  };

  const download = () =>
    void portalApi.downloadInvoicePdf(invoice.id, invoice.document_number).then(
      () => toast.success(`Factura ${invoice.document_number} descărcată.`),
      (error) => toast.error(errorText(error, "Descărcare eșuată.")),
    );

  return (
    <article className="space-y-5 text-sm">
      <h2 className="text-xl font-semibold text-slate-900">Factura {invoice.document_number}</h2>
      <div className="grid gap-4 sm:grid-cols-2">
        <section className="rounded-lg border border-slate-200 p-3">
          <p className="text-xs font-semibold uppercase text-slate-500">Furnizor</p>
          {/* eslint-disable-next-line @next/next/no-img-element */}
          <img src="/lomlogo.svg" alt="" className="my-1 h-6 w-auto" />
          <p className="font-medium text-slate-900">{company.name}</p>
          {company.address ? <p>{company.address}</p> : null}
          {company.city || company.county ? <p>{[company.city, company.county].filter(Boolean).join(", ")}</p> : null}
          {company.cui ? <p>CUI: {company.cui}</p> : null}
          {company.registration_number ? <p>Reg. com: {company.registration_number}</p> : null}
          <p>{company.is_vat_payer ? "Plătitor TVA" : "Neplătitor TVA"}</p>
        </section>
        <section className="rounded-lg border border-slate-200 p-3">
          <p className="text-xs font-semibold uppercase text-slate-500">Cumpărător</p>
          <p className="font-medium text-slate-900">{invoice.client_name}</p>
          {invoice.client_address ? <p>{invoice.client_address}</p> : null}
          {invoice.client_cui ? <p>CUI: {invoice.client_cui}</p> : null}
        </section>
      </div>

      <div className="flex flex-wrap items-center justify-between gap-2">
        <div>
          <p className="font-semibold text-slate-900">
            {documentKindLabel(invoice.document_type ?? "invoice")} {invoice.document_number}
          </p>
          <p className="text-slate-600">
            Data: {formatRoDate(invoice.issue_date)}
            {invoice.due_date ? ` · Scadență: ${formatRoDate(invoice.due_date)}` : ""} · <span className={invoice.status === "cancelled" ? "line-through" : ""}>{portalInvoiceStatus(invoice.status)}</span>
          </p>
        </div>
        <div className="flex gap-2">
          <button type="button" onClick={download} className={secondaryButton}>
            <Download className="h-4 w-4" aria-hidden /> Descarcă PDF
          </button>
          {due.payable ? (
            <button type="button" onClick={goPay} className={primaryButton}>
              Plătește acum
            </button>
          ) : null}
        </div>
      </div>

      <div className="overflow-x-auto">
        <table className="w-full min-w-[560px] text-left">
          <thead className="border-b border-slate-200 text-xs uppercase text-slate-500">
            <tr>
              <th className="py-1.5 pr-2">#</th>
              <th className="py-1.5 pr-2">Articol</th>
              <th className="py-1.5 pr-2">UM</th>
              <th className="py-1.5 pr-2 text-right">Cant.</th>
              <th className="py-1.5 pr-2 text-right">Preț unit.</th>
              <th className="py-1.5 pr-2 text-right">TVA</th>
              <th className="py-1.5 text-right">Total</th>
            </tr>
          </thead>
          <tbody className="divide-y divide-slate-100">
            {invoice.items.map((line, i) => (
              <tr key={i}>
                <td className="py-1.5 pr-2">{i + 1}</td>
                <td className="py-1.5 pr-2">
                  {line.name}
                  {line.description ? <span className="block text-xs text-slate-500">{line.description}</span> : null}
                </td>
                <td className="py-1.5 pr-2">{line.unit}</td>
                <td className="py-1.5 pr-2 text-right tabular-nums">{money2(line.quantity)}</td>
                <td className="py-1.5 pr-2 text-right tabular-nums">{money2(line.unit_price)}</td>
                <td className="py-1.5 pr-2 text-right">{Math.round(Number(line.vat_rate) || 0)}%</td>
                <td className="py-1.5 text-right tabular-nums">{money2(line.total)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>

      <dl className="ml-auto grid max-w-sm grid-cols-2 gap-1">
        <dt className="text-slate-600">Subtotal</dt>
        <dd className="text-right tabular-nums">{money2(invoice.subtotal, invoice.currency)}</dd>
        <dt className="text-slate-600">TVA</dt>
        <dd className="text-right tabular-nums">{money2(invoice.vat_total, invoice.currency)}</dd>
        <dt className="font-semibold">Total de plată</dt>
        <dd className="text-right font-semibold tabular-nums">{money2(invoice.total, invoice.currency)}</dd>
        {due.showPaid ? (
          <>
            <dt className="text-slate-600">Plătit</dt>
            <dd className="text-right tabular-nums">{money2(due.paid, invoice.currency)}</dd>
          </>
        ) : null}
        {due.showRest ? (
          <>
            <dt className="font-semibold text-amber-800">Rest de plată</dt>
            <dd className="text-right font-semibold tabular-nums text-amber-800">{money2(due.rest, invoice.currency)}</dd>
          </>
        ) : null}
      </dl>
      {totalInWords ? <p className="text-right text-xs italic text-slate-600">cu litere: {totalInWords}</p> : null}
      {invoice.notes ? (
        <section>
          <p className="text-xs font-semibold uppercase text-slate-500">Note</p>
          <p className="whitespace-pre-line">{invoice.notes}</p>
        </section>
      ) : null}

      <section ref={payment} aria-label="Metode de plată" className={`space-y-4 rounded-xl border p-4 transition-colors ${highlight ? "border-indigo-400 bg-indigo-50" : "border-slate-200"}`}>
        <div>
          <h3 className="font-semibold text-slate-900">Metode de plată</h3>
          <p className="text-slate-600">Plătește online cu cardul sau prin transfer bancar în unul din conturile firmei.</p>
        </div>
        <div className="space-y-2">
          <h4 className="flex items-center gap-1 font-medium text-slate-900">
            <CreditCard className="h-4 w-4" aria-hidden /> Plată online cu cardul
          </h4>
          <p className="text-xs text-slate-500">Procesat securizat de Stripe. Suma se debitează direct în contul firmei.</p>
          {intent ? (
            <CardPaymentForm clientSecret={intent.client_secret} publishableKey={intent.publishable_key} submitLabel={`Plătește ${commaAmount(due.rest)} ${invoice.currency}`} onSuccess={paid} />
          ) : (
            <div className="flex flex-wrap items-center gap-2">
              <input readOnly aria-label="Rest de plată" value={`${commaAmount(due.rest)} ${invoice.currency}`} onClick={(e) => void copyAmount(e)} className="w-40 rounded-md border border-slate-300 bg-slate-50 px-2 py-1.5 tabular-nums" />
              <button type="button" disabled={!due.payable || starting} onClick={() => void startCard()} className={primaryButton}>
                {due.payable ? "Plătește acum" : "Achitată"}
              </button>
              {!due.payable ? <p className="w-full text-xs text-emerald-700">Această factură este deja achitată complet.</p> : null}
            </div>
          )}
        </div>
        <div className="space-y-2">
          <h4 className="font-medium text-slate-900">Plată prin transfer bancar</h4>
          {(invoice.bank_accounts ?? []).length === 0 ? (
            <p className="text-slate-600">Niciun IBAN configurat. Contactează emitentul pentru detalii.</p>
          ) : (
            <ul className="space-y-1.5">
              {invoice.bank_accounts!.map((a) => (
                <IbanRow key={a.id} account={a} />
              ))}
            </ul>
          )}
        </div>
      </section>
      <p className="text-center text-xs text-slate-400">Document generat electronic prin LOM</p>
    </article>
  );
}
