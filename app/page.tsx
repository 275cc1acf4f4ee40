import Link from "next/link";
import { AppEntryRedirect } from "@/components/layout/app-entry-redirect";

export default function Landing() {
  return (
    <main className="flex min-h-dvh flex-col items-center justify-center gap-4 p-8 text-center">
      <AppEntryRedirect />
      <h1 className="text-3xl font-semibold text-slate-900">LOM</h1>
      <Link href="/login" className="rounded-lg bg-slate-900 px-4 py-2 text-sm font-medium text-white">
        Autentificare
      </Link>
    </main>
  );
}
