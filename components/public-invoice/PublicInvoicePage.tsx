"use client";

import { useEffect, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery } from "@tanstack/react-query";
import { Download, Loader2 } from "lucide-react";
import { toast } from "sonner";
import { errorText } from "@/lib/api/error-text";
import { getPortalToken } from "@/lib/api/portal";
import { publicInvoiceQueryKey, publicInvoicesApi, type PublicInvoice } from "@/lib/api/public-invoices";
import { stripeApi, type PublicPayIntent } from "@/lib/api/stripe";
import { safeFileName } from "@/lib/documents/file-name";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { amountText } from "@/lib/payments/collection";
import { PAYMENT_FAILED_TEXT } from "@/lib/portal/card-provider";
import { isPaid, moneyText, publicPdfFileName, readPublicReturn, showsPartialPayment } from "@/lib/portal/public-invoice";
import { firstTimeThisPage } from "@/lib/ui/once-per-page";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { BankTransferBox } from "./BankTransferBox";

// The card provider's libraries load only when someone pays.
const CardPaymentForm = dynamic(() => import("@/components/portal/CardPaymentForm").then((m) => m.CardPaymentForm), {
  ssr: false,
  loading: () => <p className="text-sm text-slate-500">Se încarcă...</p>,
});

export const PDF_URL_LIFETIME_MS = 1_500;
const PAID_TEXT = "Plată finalizată cu succes. Mulțumim!";
const LOGIN_HREF = `/portal/login?next=${encodeURIComponent("/portal/facturi")}`;

function PdfButton({ token, invoice }: { token: string; invoice: PublicInvoice }) {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const download = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      // A plain request: the public link needs no session, and none is sent.
      const response = await fetch(publicInvoicesApi.pdfUrl(token), { credentials: "omit" });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const url = URL.createObjectURL(await response.blob());
      const link = document.createElement("a");
      link.href = url;
      link.download = safeFileName(publicPdfFileName(invoice.document_number, token));
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), PDF_URL_LIFETIME_MS);
    } catch {
      toast.error("Descărcarea a eșuat. Încearcă din nou.");
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return (
    <button
      type="button"
      onClick={() => void download()}
      aria-busy={busy}
      className="inline-flex items-center gap-1.5 rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50"
    >
      {busy ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Download className="h-4 w-4" aria-hidden />}
      {busy ? "Se pregătește…" : "Descarcă PDF"}
    </button>
  );
}

function CardPayment({ token, invoice, refetchSoon }: { token: string; invoice: PublicInvoice; refetchSoon: (ms: number) => void }) {
  const [intent, setIntent] = useState<PublicPayIntent | null>(null);
  const [starting, setStarting] = useState(false);
  const label = `Plătește ${amountText(invoice.amount_due)} ${invoice.currency}`;
  const start = async () => {
    if (starting) return;
    setStarting(true);
    try {
      setIntent(await stripeApi.createPayIntent(token));
    } catch (error) {
      toast.error(errorText(error, "Plată indisponibilă."));
    } finally {
      setStarting(false);
    }
  };
  return (
    <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-4" aria-label="Plătește cu cardul">
      <h2 className="text-base font-semibold text-slate-900">Plătește cu cardul</h2>
      {intent ? (
        <CardPaymentForm
          clientSecret={intent.client_secret}
          publishableKey={intent.publishable_key}
          stripeAccount={intent.stripe_account ?? ""}
          defaultEmail={intent.customer_email ?? ""}
          submitLabel={label}
          onConfirm={(id) => stripeApi.confirmPayment(token, id).catch(() => undefined)}
          onSuccess={() => {
            toast.success(PAID_TEXT);
            setIntent(null);
            refetchSoon(2_000);
          }}
        />
      ) : (
        <button
          type="button"
          disabled={starting}
          onClick={() => void start()}
          className="inline-flex w-full items-center justify-center gap-2 rounded-md bg-indigo-600 px-4 py-2.5 text-sm font-semibold text-white hover:bg-indigo-700 disabled:opacity-50"
        >
          {starting ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
          {label}
        </button>
      )}
      <p className="text-xs text-slate-500">
        Card, Apple Pay, Google Pay sau Link — procesat securizat prin Stripe, direct în această pagină. Niciun detaliu de card nu ajunge la furnizor.
      </p>
    </section>
  );
}

export function PublicInvoicePage() {
  const token = usePathSegment(1);
  const query = useQuery({
    queryKey: publicInvoiceQueryKey(token),
    queryFn: () => publicInvoicesApi.get(token),
    enabled: token !== "" && token !== "_",
    retry: false,
  });
  const [hasPortalToken, setHasPortalToken] = useState(true);
  useEffect(() => setHasPortalToken(getPortalToken() !== null), []);

  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  const refetch = query.refetch;
  const refetchSoon = (ms: number) => timers.current.push(setTimeout(() => void refetch(), ms));

  // A return from the payment is acted on once, even when the page mounts twice.
  useEffect(() => {
    if (!token || token === "_" || !firstTimeThisPage(`public-invoice:${token}${window.location.search}`)) return;
    const back = readPublicReturn(new URLSearchParams(window.location.search));
    if (!back) return;
    if (back.kind === "paid_success") {
      toast.success(PAID_TEXT);
      refetchSoon(2_000);
    } else if (back.kind === "paid_cancelled") {
      toast.info("Plată anulată. Poți încerca din nou.");
    } else {
      stripeApi
        .confirmPayment(token, back.paymentIntent)
        .then(() => {
          toast.success("Plată confirmată. Mulțumim!");
          refetchSoon(1_000);
        })
        // The card may have been charged: the customer has to know the invoice was not marked paid.
        .catch((error: unknown) => toast.error(errorText(error, PAYMENT_FAILED_TEXT)));
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [token]);

  const invoice = query.data;
  // The exported page is drawn under "_" before the address is read: it shows as loading.
  if (query.isPending) return <p className="p-8 text-center text-sm text-slate-500">Se încarcă...</p>;
  if (!invoice) return <p className="p-8 text-center text-sm text-slate-700">Link invalid sau factură nu mai e accesibilă.</p>;

  const paid = isPaid(invoice);
  const partial = showsPartialPayment(invoice);
  return (
    <main className="mx-auto max-w-4xl space-y-4 p-4 sm:p-8">
      <header className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-sm text-slate-600">Document deschis prin link public.</p>
        <div className="flex gap-2">
          <PdfButton token={token} invoice={invoice} />
          {!hasPortalToken ? (
            <a href={LOGIN_HREF} className="rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50">
              Login client
            </a>
          ) : null}
        </div>
      </header>

      <article className="space-y-5 rounded-xl border border-slate-200 bg-white p-5">
        <div className="flex flex-wrap items-start justify-between gap-3">
          <div className="space-y-1">
            {/* eslint-disable-next-line @next/next/no-img-element */}
            <img src={invoice.logo_data_uri || "/lomlogo.svg"} alt={invoice.company_name} className="h-10 max-w-48 object-contain" />
            <h1 className="text-2xl font-semibold text-slate-900">{`Factura ${invoice.document_number ?? ""}`}</h1>
            <p className="text-sm text-slate-600">
              {`Emisă: ${formatRoDate(invoice.issue_date)}`} · {`Scadență: ${formatRoDate(invoice.due_date)}`}
            </p>
          </div>
          <span className={`rounded-full px-3 py-1 text-sm font-semibold ${paid ? "bg-emerald-100 text-emerald-800" : "bg-amber-100 text-amber-800"}`}>
            {paid ? "Plătită" : "De plată"}
          </span>
        </div>

        <div className="grid gap-4 sm:grid-cols-2">
          <div className="text-sm">
            <p className="text-xs font-semibold uppercase text-slate-500">Furnizor</p>
            <p className="font-medium text-slate-900">{invoice.company_name}</p>
            {invoice.company_cui ? <p>{`CUI: ${invoice.company_cui}`}</p> : null}
            {invoice.company_registration_number ? <p>{`Reg. com: ${invoice.company_registration_number}`}</p> : null}
            {invoice.company_address ? <p>{invoice.company_address}</p> : null}
            {invoice.company_city || invoice.company_county ? <p>{[invoice.company_city, invoice.company_county].filter(Boolean).join(", ")}</p> : null}
          </div>
          <div className="text-sm">
            <p className="text-xs font-semibold uppercase text-slate-500">Beneficiar</p>
            <p className="font-medium text-slate-900">{invoice.client_name}</p>
            {invoice.client_cui ? <p>{`CUI: ${invoice.client_cui}`}</p> : null}
            {invoice.client_address ? <p>{invoice.client_address}</p> : null}
          </div>
        </div>

        <div className="overflow-x-auto">
          <table className="w-full text-left text-sm">
            <thead className="border-b border-slate-200 text-xs uppercase text-slate-500">
              <tr>
                <th className="py-2 pr-3">Produs/serviciu</th>
                <th className="py-2 pr-3">Cantitate</th>
                <th className="py-2 pr-3">Preț unit.</th>
                <th className="py-2 pr-3">TVA%</th>
                <th className="py-2 text-right">Total</th>
              </tr>
            </thead>
            <tbody className="divide-y divide-slate-100">
              {invoice.items.map((item, i) => (
                <tr key={i} data-testid="public-invoice-line">
                  <td className="py-2 pr-3">
                    <span className="font-medium text-slate-900">{item.name}</span>
                    {item.description ? <span className="block text-xs text-slate-500">{item.description}</span> : null}
                  </td>
                  <td className="whitespace-nowrap py-2 pr-3">{`${amountText(item.quantity)} ${item.unit ?? ""}`.trim()}</td>
                  <td className="whitespace-nowrap py-2 pr-3">{moneyText(item.unit_price, invoice.currency)}</td>
                  <td className="py-2 pr-3">{`${item.vat_rate}%`}</td>
                  <td className="whitespace-nowrap py-2 text-right">{moneyText(item.total, invoice.currency)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>

        <dl className="ml-auto grid max-w-xs grid-cols-2 gap-1 text-sm" data-testid="public-invoice-totals">
          <dt>Subtotal:</dt>
          <dd className="text-right">{moneyText(invoice.subtotal, invoice.currency)}</dd>
          <dt>TVA:</dt>
          <dd className="text-right">{moneyText(invoice.vat_total, invoice.currency)}</dd>
          <dt className="font-semibold">Total:</dt>
          <dd className="text-right font-semibold">{moneyText(invoice.total, invoice.currency)}</dd>
          {partial ? (
            <>
              <dt>Plătit:</dt>
              <dd className="text-right">{moneyText(invoice.paid_amount, invoice.currency)}</dd>
              <dt className="font-semibold">De plată:</dt>
              <dd className="text-right font-semibold">{moneyText(invoice.amount_due, invoice.currency)}</dd>
            </>
          ) : null}
        </dl>
      </article>

      {!paid ? (
        <div className="grid gap-4 md:grid-cols-2">
          <CardPayment token={token} invoice={invoice} refetchSoon={refetchSoon} />
          <BankTransferBox invoice={invoice} />
        </div>
      ) : null}

      <footer className="text-center text-xs text-slate-500">Pagină accesibilă prin link unic. Nu necesită autentificare.</footer>
    </main>
  );
}
