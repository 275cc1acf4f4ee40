"use client";

import { X } from "lucide-react";
import { ModalShell } from "@/components/ui/modal-shell";
import { SignInFlow } from "@/components/auth/login/SignInFlow";

const CHALLENGE_SUBTITLE = "Confirmă că nu ești robot pentru a continua.";

/** The landing page's sign-in: the same steps as the sign-in page, and the page stays on "/". */
export function SignInDialog({ onClose }: { onClose: () => void }) {
  return (
    <ModalShell open onDismiss={onClose} title={<span className="sr-only">Autentificare</span>}>
      <button type="button" aria-label="Închide" onClick={onClose} className="absolute right-3 top-3 rounded-lg p-1.5 text-slate-500 hover:bg-slate-100">
        <X className="h-5 w-5" />
      </button>
      <SignInFlow
        challengeSubtitle={CHALLENGE_SUBTITLE}
        onSignedIn={onClose}
        codePlaceholder="000000"
        intro={
          <div className="mb-4">
            <h2 className="text-xl font-semibold text-slate-900">Bine ai revenit</h2>
            <p className="mt-1 text-sm text-slate-600">Autentifică-te în contul tău LOM.</p>
          </div>
        }
      />
    </ModalShell>
  );
}
