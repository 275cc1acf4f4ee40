"use client";

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { emailSenderApi, emailSenderQueryKey } from "@/lib/api/email-sender";
import { smsPlatformQueryKeys } from "@/lib/api/sms-platform";
import { useAuthStore } from "@/lib/auth/store";
import { canSaveSender } from "@/lib/settings/communication";
import { ReadGate } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const input = "w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";
const button = "rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50";

/** The sender name on e-mails and SMS. */
export function SenderCard() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const sender = useQuery({ queryKey: emailSenderQueryKey, queryFn: () => emailSenderApi.get(), staleTime: 60_000 });
  const stored = sender.data?.from_name ?? "";
  const company = sender.data?.company_name ?? "";
  const [name, setName] = useReadForm(stored, (read) => read);
  const { saving, runSave: runSaving } = useSaveAction();

  const save = async () => {
    await runSaving(async (done) => {
      const answer = await emailSenderApi.save(name.trim());
      done("Brand expeditor salvat.");
      setName(answer?.from_name ?? name.trim());
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: emailSenderQueryKey }),
        queryClient.invalidateQueries({ queryKey: smsPlatformQueryKeys.status(companyId) }),
      ]);
    }, "Eșec salvare.");
  };

  return (
    <div className="space-y-2 py-3">
      <p className="text-sm font-medium text-slate-900">Nume expeditor (brand)</p>
      <p className="text-sm text-slate-600">
        {"Numele afișat ca expeditor pe emailuri și SMS-uri către clienți. Dacă îl lași gol, se folosește numele firmei"}
        {company ? ` („${company}”)` : ""}.
      </p>
      <ReadGate reads={[sender]}>
        <div className="flex gap-2">
          <input
            aria-label="Nume expeditor"
            className={input}
            maxLength={120}
            value={name}
            placeholder={company || "Brandul tău"}
            onChange={(e) => setName(e.target.value)}
          />
          <button type="button" className={button} disabled={saving || !canSaveSender(name, stored)} onClick={() => void save()}>
            Salvează
          </button>
        </div>
      </ReadGate>
      <p className="text-xs text-slate-500">La SMS se folosesc max. 11 caractere alfanumerice, fără diacritice (restul se taie).</p>
    </div>
  );
}
