"use client";

import { PortalLoginForm } from "./PortalLoginForm";

export function PortalLoginPage() {
  return (
    <main className="flex min-h-screen items-center justify-center bg-slate-50 px-4">
      <div className="w-full max-w-sm space-y-5 rounded-2xl border border-slate-200 bg-white p-6 shadow-sm">
        <div className="text-center">
          {/* eslint-disable-next-line @next/next/no-img-element */}
          <img src="/lomlogo.svg" alt="LOM" className="mx-auto h-10 w-auto" />
          <h1 className="mt-3 text-xl font-semibold text-slate-900">LOM Portal</h1>
          <p className="text-sm text-slate-600">Acces clienți la facturi, contracte și documente</p>
        </div>
        <PortalLoginForm />
      </div>
    </main>
  );
}
