"use client";

import { useState } from "react";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { toast } from "sonner";
import { AuthCard } from "../AuthCard";
import { DoneCard } from "../DoneCard";
import { EmailRecovery } from "./EmailRecovery";
import { SmsRecovery } from "./SmsRecovery";
import { TokenReset } from "./TokenReset";

type Tab = "email" | "sms";

export function ResetPasswordPage() {
  const token = useSearchParams().get("token");
  const [tab, setTab] = useState<Tab>("email");
  const [done, setDone] = useState(false);

  const finish = () => {
    toast.success("Parolă resetată. Te poți autentifica acum.");
    setDone(true);
  };

  if (done) {
    return (
      <AuthCard title="Parolă resetată">
        <DoneCard text="Te poți autentifica acum cu noua parolă." />
      </AuthCard>
    );
  }

  if (token) {
    return (
      <AuthCard title="Setează parolă nouă">
        <TokenReset token={token} onDone={finish} />
      </AuthCard>
    );
  }

  return (
    <AuthCard title="Recuperare cont">
      <div role="tablist" className="mb-4 grid grid-cols-2 gap-1 rounded-lg bg-slate-100 p-1 text-sm">
        {(["email", "sms"] as const).map((t) => (
          <button
            key={t}
            type="button"
            role="tab"
            aria-selected={tab === t}
            onClick={() => setTab(t)}
            className={`rounded-md px-3 py-1.5 font-medium ${tab === t ? "bg-white text-slate-900 shadow-sm" : "text-slate-600"}`}
          >
            {t === "email" ? "Email" : "SMS"}
          </button>
        ))}
      </div>
      {tab === "email" ? <EmailRecovery /> : <SmsRecovery onDone={finish} />}
      <p className="mt-4 text-center text-sm">
        <Link href="/login" className="text-slate-600 underline hover:text-slate-900">
          Înapoi la autentificare
        </Link>
      </p>
    </AuthCard>
  );
}
