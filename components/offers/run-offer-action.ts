"use client";

import { toast } from "sonner";
import { contractsApi } from "@/lib/api/contracts";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import { offerPdfFileName, offerPdfPath, offersApi, type Offer } from "@/lib/api/offers";
import type { OfferMenuKey } from "@/lib/offers/offer-menu";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { sendDocumentSms } from "@/components/invoices/send-document-sms";
import { startSave } from "@/components/ui/use-save-action";

export interface OfferActionContext {
  navigate: (href: string) => void;
  /** Refetches the offers (and, after a conversion, the invoices). */
  invalidate: (alsoInvoices?: boolean) => Promise<unknown> | void;
  openLinkDialog: (offer: Offer) => void;
}

export async function downloadOfferPdf(offer: Pick<Offer, "id" | "number">): Promise<void> {
  await downloadAuthenticatedFile(offerPdfPath(offer.id), { download: true, filename: offerPdfFileName(offer.number) });
}

async function write(run: () => Promise<string>, failure: string, after: () => Promise<unknown> | void): Promise<boolean> {
  const outcome = startSave();
  try {
    outcome.done(await run());
    await after();
    return true;
  } catch (error) {
    toast.error(failure === "" ? errorText(error, "Eroare.") : failure);
    return false;
  }
}

export async function runOfferAction(key: OfferMenuKey, offer: Offer, ctx: OfferActionContext): Promise<void> {
  const n = offer.number;
  switch (key) {
    case "edit":
      return ctx.navigate(`/oferte/${offer.id}/edit`);
    case "download":
      try {
        await downloadOfferPdf(offer);
      } catch (error) {
        toast.error(errorText(error, "Descărcare eșuată."));
      }
      return;
    case "view_invoice":
      if (offer.converted_invoice_id) ctx.navigate(`/facturi?edit=${offer.converted_invoice_id}`);
      return;
    case "copy_public_link":
      if (!offer.public_token) return;
      try {
        await navigator.clipboard.writeText(offersApi.publicUrl(offer.public_token));
        toast.success("Link public copiat în clipboard.");
      } catch {
        toast.error(`Copiază manual: ${offersApi.publicUrl(offer.public_token)}`);
      }
      return;
    case "email": {
      if (!(await confirmDialog(`Trimiți oferta ${n} pe email clientului?`))) return;
      const outcome = startSave();
      try {
        const answer = await offersApi.sendEmail(offer.id, "");
        outcome.done(answer?.message || "Ofertă trimisă pe email.");
      } catch {
        toast.error("Trimitere email eșuată.");
      }
      return;
    }
    case "sms":
      await sendDocumentSms("offer", offer.id);
      return;
    case "convert":
      if (!(await confirmDialog(`Convertești oferta ${n} în factură?`))) return;
      if (
        await write(
          async () => `Factură ${(await offersApi.convertToInvoice(offer.id)).invoice_number} creată din ofertă.`,
          "Conversie eșuată.",
          () => ctx.invalidate(true),
        )
      )
        ctx.navigate("/facturi");
      return;
    case "contract": {
      const name = offer.title?.trim() || `Contract bazat pe oferta ${n}`;
      if (await write(async () => `Contract ${(await contractsApi.generateFromOffer(offer.id, { name })).number} generat.`, "Generare contract eșuată.", () => ctx.invalidate()))
        ctx.navigate("/contracte");
      return;
    }
    case "link_invoice":
      return ctx.openLinkDialog(offer);
    case "unlink_invoice":
      if (!(await confirmDialog(`Dezlegi oferta ${n} de factură? Factura rămâne.`))) return;
      await write(
        async () => {
          await offersApi.unlinkInvoice(offer.id);
          return "Ofertă dezlegată de factură.";
        },
        "Dezlegare eșuată.",
        () => ctx.invalidate(),
      );
      return;
    case "cancel":
      if (!(await confirmDialog(`Anulezi oferta ${n}? (rămâne în listă, status Anulată)`, { danger: true }))) return;
      await write(
        async () => {
          await offersApi.cancel(offer.id);
          return "Ofertă anulată.";
        },
        "Anulare eșuată.",
        () => ctx.invalidate(),
      );
      return;
    case "delete":
      if (!(await confirmDialog(`Ștergi DEFINITIV oferta ${n}? Acțiune ireversibilă.`, { danger: true }))) return;
      await write(
        async () => {
          await offersApi.deletePermanent(offer.id);
          return "Ofertă ștearsă definitiv.";
        },
        "Ștergere eșuată.",
        () => ctx.invalidate(),
      );
      return;
  }
}
