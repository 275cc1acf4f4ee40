import { MedicalLeavePage } from "@/components/hr/MedicalLeavePage";

export default function Page() {
  return <MedicalLeavePage />;
}
