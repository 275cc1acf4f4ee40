"use client";

import { ModalShell } from "@/components/ui/modal-shell";
import { SliderChallenge } from "./SliderChallenge";

export interface SliderDialogProps {
  /** A new round starts a fresh puzzle. */
  round: number;
  subtitle: string;
  onSolved: (pass: string) => void;
  onCancel: () => void;
}

/** The slider challenge in its modal, asked for when the service suspects a bot. */
export function SliderDialog({ round, subtitle, onSolved, onCancel }: SliderDialogProps) {
  return (
    <ModalShell open onDismiss={onCancel} title={<span className="sr-only">Verificare</span>}>
      <SliderChallenge key={round} subtitle={subtitle} onSolved={onSolved} onCancel={onCancel} />
    </ModalShell>
  );
}
