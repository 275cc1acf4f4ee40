import { InventoryRegisterPage } from "@/components/assets/InventoryRegisterPage";

export default function Page() {
  return <InventoryRegisterPage />;
}
