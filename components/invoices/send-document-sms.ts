"use client";

import { toast } from "sonner";
import { queuedText, runWrite } from "@/lib/offline/queued-write";
import { documentSmsApi, type SmsDocumentType } from "@/lib/api/document-sms";
import { errorText } from "@/lib/api/error-text";

export type { SmsDocumentType };

/**
 * Texts the customer the details of a document (the service picks the number and the text).
 * Resolves true when the SMS left.
 */
export async function sendDocumentSms(
  docType: SmsDocumentType,
  docId: number | string | null | undefined,
  options: { confirm?: boolean } = {},
): Promise<boolean> {
  if (docId === null || docId === undefined || String(docId).trim() === "") {
    toast.error("Document fără identificator — reîncarcă pagina.");
    return false;
  }
  if (options.confirm !== false && !window.confirm("Trimiți un SMS clientului cu detaliile acestui document?")) return false;
  const progress = toast.loading("Se trimite SMS-ul…");
  try {
    const { answer, queued } = await runWrite(() => documentSmsApi.send(docType, docId));
    if (queued) toast.info(queuedText("SMS-ul"), { id: progress });
    else toast.success(`SMS trimis către ${answer?.to ?? ""}.`, { id: progress });
    return true;
  } catch (error) {
    toast.error(errorText(error, "Eroare la trimiterea SMS-ului."), { id: progress });
    return false;
  }
}
