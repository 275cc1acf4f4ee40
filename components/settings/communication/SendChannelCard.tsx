"use client";

import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { companiesApi } from "@/lib/api/companies";
import { companySettingsQueryKey, type NotificationSettings } from "@/lib/api/settings";
import { useCompanySettings } from "../use-company-settings";
import { ReadGate } from "@/components/ui/read-gate";
import { saveAndTell } from "@/components/ui/use-save-action";

type Channel = NonNullable<NotificationSettings["invoice_send_channel"]>;

const channels: Array<{ value: Channel; label: string; hint: string }> = [
  { value: "email", label: "Doar email", hint: "PDF atașat pe email." },
  { value: "sms", label: "Doar SMS", hint: "SMS cu link către document." },
  { value: "both", label: "Email + SMS", hint: "Și email (PDF) și SMS (link)." },
];

/** How "Trimite factura" reaches the customer; saved on click. */
export function SendChannelCard() {
  const settings = useCompanySettings();
  const queryClient = useQueryClient();
  const stored: Channel = settings.data?.notifications?.invoice_send_channel ?? "email";
  // The choice shows at once; a refused save falls back to the stored channel.
  const [pending, setPending] = useState<Channel | null>(null);
  const shown = pending ?? stored;

  const choose = async (value: Channel) => {
    if (value === shown || pending !== null) return;
    setPending(value);
    await saveAndTell(async (done) => {
      await companiesApi.updateSettings({ notifications: { invoice_send_channel: value } });
      done("Preferință de trimitere salvată.");
      await queryClient.invalidateQueries({ queryKey: companySettingsQueryKey });
    }, "Eșec salvare.");
    setPending(null);
  };

  return (
    <div className="space-y-2 py-3">
      <p className="text-sm font-medium text-slate-900">Trimitere factură către client</p>
      <p className="text-sm text-slate-600">Cum trimite butonul „Trimite factura” documentul către client. SMS-ul necesită telefon valid; emailul necesită adresă validă.</p>
      <ReadGate reads={[settings]}>
        <div role="radiogroup" aria-label="Trimitere factură către client" className="grid grid-cols-1 gap-2 sm:grid-cols-3">
          {channels.map((c) => (
            <button
              key={c.value}
              type="button"
              role="radio"
              aria-checked={shown === c.value}
              disabled={pending !== null}
              onClick={() => void choose(c.value)}
              className={`rounded-lg border px-3 py-2 text-left disabled:opacity-60 ${shown === c.value ? "border-indigo-500 bg-indigo-50" : "border-slate-200 bg-white hover:border-slate-300"}`}
            >
              <span className="block text-sm font-medium text-slate-900">{c.label}</span>
              <span className="block text-xs text-slate-600">{c.hint}</span>
            </button>
          ))}
        </div>
      </ReadGate>
    </div>
  );
}
