import type { ReactNode } from "react";

export function LomLogo({ className = "h-10 w-10" }: { className?: string }) {
  return (
    <svg viewBox="0 0 40 40" role="img" aria-label="Siglă LOM" className={className}>
      <rect width="40" height="40" rx="10" fill="#0f172a" />
      <text x="20" y="26" textAnchor="middle" fontSize="14" fontWeight="700" fill="#fff" fontFamily="system-ui, sans-serif">
        LOM
      </text>
    </svg>
  );
}

/** The frame of every sign-in page: logo, heading and a card. */
export function AuthCard({ title, subtitle, children }: { title: ReactNode; subtitle?: ReactNode; children: ReactNode }) {
  return (
    <main className="flex min-h-screen items-center justify-center bg-slate-50 px-4 py-10">
      <div className="w-full max-w-md">
        <div className="mb-6 flex flex-col items-center gap-3 text-center">
          <LomLogo />
          <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
          {subtitle ? <div className="text-sm text-slate-600">{subtitle}</div> : null}
        </div>
        <div className="rounded-2xl border border-slate-200 bg-white p-6 shadow-sm">{children}</div>
      </div>
    </main>
  );
}
