"use client";

import { useEffect, useState } from "react";
import { AccountDialog } from "./AccountDialog";
import { isOwnKey } from "@/lib/format/own-key";

// No call of the service reads or stores this choice, so it stays with this device.
export const TWO_FACTOR_METHOD_KEY = "lomerp-2fa-method";

export const twoFactorMethodLabels = {
  email: "Email",
  app: "Aplicație de autentificare",
  sms: "SMS",
} as const;

export type TwoFactorMethod = keyof typeof twoFactorMethodLabels;

function readMethod(): TwoFactorMethod {
  try {
    const stored = localStorage.getItem(TWO_FACTOR_METHOD_KEY);
    return isOwnKey(twoFactorMethodLabels, stored) ? stored : "email";
  } catch {
    return "email";
  }
}

export function useTwoFactorMethod(): [TwoFactorMethod, (m: TwoFactorMethod) => void] {
  const [method, setMethod] = useState<TwoFactorMethod>("email");
  useEffect(() => setMethod(readMethod()), []);
  const choose = (m: TwoFactorMethod) => {
    setMethod(m);
    try {
      localStorage.setItem(TWO_FACTOR_METHOD_KEY, m);
    } catch {
      // Storage unavailable: the choice lasts for this visit.
    }
  };
  return [method, choose];
}

export function SecurityDialog({
  open,
  onClose,
  method,
  onChoose,
}: {
  open: boolean;
  onClose: () => void;
  method: TwoFactorMethod;
  onChoose: (m: TwoFactorMethod) => void;
}) {
  return (
    <AccountDialog open={open} onClose={onClose} title="Securitate cont">
      <fieldset className="space-y-2">
        <legend className="mb-2 text-sm font-medium text-slate-700">Metoda de verificare în doi pași</legend>
        {(Object.keys(twoFactorMethodLabels) as TwoFactorMethod[]).map((m) => (
          <label key={m} className="flex items-center gap-2 rounded-lg border border-slate-200 px-3 py-2 text-sm text-slate-700">
            <input type="radio" name="two-factor-method" checked={method === m} onChange={() => onChoose(m)} />
            {twoFactorMethodLabels[m]}
          </label>
        ))}
      </fieldset>
    </AccountDialog>
  );
}
