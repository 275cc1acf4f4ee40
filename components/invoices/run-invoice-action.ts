"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { toast } from "sonner";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { invoicesApi, type Invoice } from "@/lib/api/invoices";
import { apiPath } from "@/lib/api/url";
import { errorText } from "@/lib/api/error-text";
import { canDeletePermanently, type InvoiceActionKey } from "@/lib/invoices/invoice-actions";
import { queuedText, runWrite } from "@/lib/offline/queued-write";
import { confirmDialog, promptDialog } from "@/lib/ui/dialog-queue";
import { copyPublicLink } from "./copy-public-link";
import { sendDocumentSms } from "./send-document-sms";

export type InvoiceSendChannel = "email" | "sms" | "both";

/** What an action needs from the page around it. */
export interface InvoiceActionContext {
  /** Reloads after a successful write. */
  afterWrite: () => Promise<unknown> | void;
  sendChannel: InvoiceSendChannel | undefined;
  navigate: (href: string) => void;
  openPreview: (invoice: Invoice) => void;
  openCollection: (invoice: Invoice) => void;
  openEfactura: (invoice: Invoice) => void;
  openHistory: (invoice: Invoice) => void;
  /** The invoice is gone: its open form closes. */
  onDeleted: (invoice: Invoice) => void;
}

const sendHow: Record<InvoiceSendChannel, string> = {
  email: "pe email (cu PDF)",
  sms: "prin SMS",
  both: "pe email (cu PDF) și SMS",
};

export function invoicePdfPath(id: number, withReceipts = false): string {
  return apiPath`/facturi/${id}/pdf` + (withReceipts ? "?with_receipts=true" : "");
}

/** One write of the menu: its text when done, or, when the outbox kept it for later, that it waits. */
async function write<T>(
  call: () => Promise<T>,
  ctx: InvoiceActionContext,
  success: (answer: T) => string,
  fallback: string,
  waiting: string,
) {
  try {
    const { answer, queued } = await runWrite(call);
    if (queued) toast.info(queuedText(waiting));
    else toast.success(success(answer));
    await ctx.afterWrite();
    return true;
  } catch (error) {
    toast.error(errorText(error, fallback));
    return false;
  }
}

async function sendEmail(invoice: Invoice, ctx: InvoiceActionContext) {
  await write(() => invoicesApi.sendEmail(invoice.id, ""), ctx, (a) => a?.message ?? "Email trimis.", "Trimitere email eșuată.", `e-mailul facturii ${invoice.document_number}`);
}

async function downloadPlain(invoice: Invoice, n: string) {
  try {
    await downloadAuthenticatedFile(invoicePdfPath(invoice.id), { download: true, filename: builtFileName`Factura_${n}.pdf` });
    toast.success(`Factura ${n} descărcată.`);
  } catch (error) {
    toast.error(errorText(error, "Descărcare eșuată."));
  }
}

/** Runs one entry of an invoice's action menu. */
export async function runInvoiceAction(key: InvoiceActionKey, invoice: Invoice, ctx: InvoiceActionContext): Promise<void> {
  const n = invoice.document_number;
  switch (key) {
    case "copy_public_link":
      return copyPublicLink(invoice.public_token, "Link public indisponibil pentru această factură.");
    case "download":
      return downloadPlain(invoice, n);
    case "download_with_receipts": {
      try {
        const { count } = await invoicesApi.listReceipts(invoice.id);
        if (!count) {
          toast.info("Nu există chitanțe emise — se descarcă doar factura.");
          await downloadAuthenticatedFile(invoicePdfPath(invoice.id), { download: true, filename: builtFileName`Factura_${n}.pdf` });
          return;
        }
        await downloadAuthenticatedFile(invoicePdfPath(invoice.id, true), { download: true, filename: builtFileName`Factura_${n}_cu_chitante.pdf` });
        toast.success(`Descărcat: factură + ${count} ${count === 1 ? "chitanță" : "chitanțe"}.`);
      } catch (error) {
        toast.error(errorText(error, "Eroare la descărcare."));
      }
      return;
    }
    case "incaseaza":
    case "incasari":
      return ctx.openCollection(invoice);
    case "view":
      return ctx.openPreview(invoice);
    case "efactura":
      return ctx.openEfactura(invoice);
    case "send": {
      const channel: InvoiceSendChannel = ctx.sendChannel && ctx.sendChannel in sendHow ? ctx.sendChannel : "email";
      if (!(await confirmDialog(`Trimiți factura ${n} către client ${sendHow[channel]}?`))) return;
      if (channel !== "sms") await sendEmail(invoice, ctx);
      if (channel !== "email") await sendDocumentSms("invoice", invoice.id, { confirm: false });
      return;
    }
    case "email":
      if (!(await confirmDialog(`Trimiți factura ${n} pe email clientului (cu PDF atașat)?`))) return;
      return sendEmail(invoice, ctx);
    case "sms":
      await sendDocumentSms("invoice", invoice.id);
      return;
    case "printBon":
      try {
        await downloadAuthenticatedFile(invoicePdfPath(invoice.id));
      } catch {
        toast.error("Nu s-a putut deschide PDF-ul.");
      }
      return;
    case "storno": {
      const reason = await promptDialog(
        `Stornezi factura ${n}?\nSe va emite o factură de stornare cu valori negative.\nMotiv (opțional):`,
      );
      if (reason === undefined) return;
      await write(() => invoicesApi.storno(invoice.id, reason.trim()), ctx, (s) => `Stornare emisă: ${s?.document_number ?? ""}.`, "Eroare la stornare.", `stornarea facturii ${n}`);
      return;
    }
    case "anuleaza":
    case "sterge":
      if (!(await confirmDialog(`Anulezi factura ${n}? Numărul rămâne în evidență (anulat).`, { danger: true }))) return;
      await write(() => invoicesApi.cancel(invoice.id), ctx, () => "Factură anulată.", "Eroare la anulare.", `anularea facturii ${n}`);
      return;
    case "repune":
      if (!(await confirmDialog(`Repui în vigoare factura ${n}? Statusul devine „emisă".`))) return;
      await write(() => invoicesApi.restore(invoice.id), ctx, () => `Factură ${n} repusă în vigoare.`, "Repunere eșuată.", `repunerea în vigoare a facturii ${n}`);
      return;
    case "copiaza":
      await write(() => invoicesApi.duplicate(invoice.id), ctx, (copy) => `Copiată ca ${copy?.document_number ?? ""} (draft).`, "Eroare la duplicare.", `copierea facturii ${n}`);
      return;
    case "etransport":
      ctx.navigate(`/etransport?from_invoice=${encodeURIComponent(String(invoice.id))}`);
      return;
    case "sterge_permanent": {
      if (!canDeletePermanently(invoice)) {
        toast.error("Factura a fost trimisă la e-Factura — nu poate fi ștearsă. Folosește stornarea.");
        return;
      }
      const sure = await confirmDialog(`Ștergi DEFINITIV factura ${n}? Acțiune ireversibilă (creează gol în serie).`, {
        danger: true,
      });
      if (!sure) return;
      if (await write(() => invoicesApi.deletePermanent(invoice.id), ctx, () => "Factură ștearsă definitiv.", "Ștergere eșuată.", `ștergerea facturii ${n}`)) {
        ctx.onDeleted(invoice);
      }
      return;
    }
    case "retrimitere":
      if (!(await confirmDialog(`Retrimiți factura ${n} în contabilitate? Articolul contabil va fi re-generat din valorile curente.`))) {
        return;
      }
      await write(() => invoicesApi.repostAccounting(invoice.id), ctx, (a) => a?.message ?? "Factură retrimisă în contabilitate.", "Re-contabilizare eșuată.", `retrimiterea facturii ${n} în contabilitate`);
      return;
    case "istoric":
      return ctx.openHistory(invoice);
  }
}
