import { EquipmentPage } from "@/components/projects/EquipmentPage";

export default function Page() {
  return <EquipmentPage />;
}
