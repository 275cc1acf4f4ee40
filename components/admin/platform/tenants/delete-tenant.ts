import { toast } from "sonner";
import { deleteNameMatches } from "@/lib/admin/tenants";
import { adminTenantsApi } from "@/lib/api/admin-tenants";
import { errorText } from "@/lib/api/error-text";
import { promptDialog } from "@/lib/ui/dialog-queue";
import { startSave } from "@/components/ui/use-save-action";

/** The permanent delete's question: it names the company and asks for its exact name. */
export function hardDeleteQuestion(name: string): string {
  return (
    `ȘTERGERE DEFINITIVĂ — ireversibilă!\n\nFirma „${name}” și toate datele ei (clienți, facturi, contracte, stoc…) vor fi șterse, ` +
    `împreună cu userii care nu mai au altă firmă.\n\nScrie numele exact al firmei pentru confirmare:`
  );
}

/** Deletes the tenant for good once its name is confirmed; true when it was deleted. */
export async function deleteTenantForGood(id: number, name: string, typed?: string): Promise<boolean> {
  const answer = typed ?? (await promptDialog(hardDeleteQuestion(name)));
  if (answer === undefined) return false;
  if (!deleteNameMatches(answer, name)) {
    toast.error("Numele nu coincide — ștergere anulată.");
    return false;
  }
  const outcome = startSave();
  try {
    await adminTenantsApi.hardDelete(id);
    outcome.done("Tenant șters definitiv.");
    return true;
  } catch (error) {
    toast.error(errorText(error, "Ștergerea a eșuat."));
    return false;
  }
}
