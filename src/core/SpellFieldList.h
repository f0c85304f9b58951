// The fields of a spell record: the one list that Spell's members, their
// defaults, content loading and writing, copying, hotfixes and describing are
// all generated from. Include it with QEL_SPELL_FIELD(kind, name, default,
// tuning) defined; it undefines the macro at the end.
//
//   kind     SpellFieldKind without its prefix; it fixes the member's type
//   name     the member name and the key in content files
//   default  the value of a record made in code and of a key a file leaves out
//   tuning   TUNE: a hotfix may change it (int, real and flag fields only);
//            FIXED: never. The identities spell_id and creature_type_id are
//            FIXED so a hotfix cannot move a record into another slot or turn
//            one minion kind into another.
//
// The order is the record's own group order; content files may use any order.
// No "#pragma once": this file is meant to be included more than once.

// Basic info
QEL_SPELL_FIELD(TEXT,                spell_name,                         "New Spell", FIXED)
QEL_SPELL_FIELD(TEXT,                description,                        "", FIXED)
QEL_SPELL_FIELD(SPELL_TYPE,          spell_type,                         SpellType::ARCANE, FIXED)
QEL_SPELL_FIELD(SPELL_CATEGORY,      spell_category,                     SpellCategory::BALL, FIXED)
QEL_SPELL_FIELD(PICTURE,             icon,                               {}, FIXED)
QEL_SPELL_FIELD(INT,                 spell_id,                           -1, FIXED)
QEL_SPELL_FIELD(INT,                 dig_radius,                         0, TUNE)

// Cooldown and charges
QEL_SPELL_FIELD(INT,                 cooldown_turns,                     0, TUNE)
QEL_SPELL_FIELD(INT,                 charges,                            -1, TUNE)
QEL_SPELL_FIELD(FLAG,                short_charge,                       false, TUNE)

// Projectile image
QEL_SPELL_FIELD(PICTURE,             projectile_texture,                 {}, FIXED)
QEL_SPELL_FIELD(FLAG,                use_sprite_sheet_region,            false, TUNE)
QEL_SPELL_FIELD(RECT,                sprite_sheet_region,                (SpellRect{0.0f, 0.0f, 32.0f, 32.0f}), FIXED)
QEL_SPELL_FIELD(PICTURE,             clam_rising_texture,                {}, FIXED)
QEL_SPELL_FIELD(REAL,                projectile_scale,                   1.0, TUNE)
QEL_SPELL_FIELD(FLAG,                projectile_additive,                false, TUNE)
QEL_SPELL_FIELD(FLAG,                rotate_to_velocity,                 true, TUNE)
QEL_SPELL_FIELD(FLAG,                sprite_points_up,                   false, TUNE)
QEL_SPELL_FIELD(INT,                 projectile_count,                   1, TUNE)
QEL_SPELL_FIELD(REAL,                spread_angle,                       0.0, TUNE)
QEL_SPELL_FIELD(COLOUR,              projectile_color,                   (SpellColour{1.0f, 1.0f, 1.0f, 1.0f}), FIXED)

// Hitbox
QEL_SPELL_FIELD(REAL,                hitbox_radius,                      0.0, TUNE)
QEL_SPELL_FIELD(REAL,                hitbox_scale,                       1.0, TUNE)

// Physics
QEL_SPELL_FIELD(REAL,                gravity_strength,                   200.0, TUNE)
QEL_SPELL_FIELD(REAL,                gravity_override,                   -1.0, TUNE)
QEL_SPELL_FIELD(REAL,                terminal_velocity,                  0.0, TUNE)
QEL_SPELL_FIELD(REAL,                base_speed,                         500.0, TUNE)
QEL_SPELL_FIELD(FLAG,                behavior_draws_visual,              false, TUNE)
QEL_SPELL_FIELD(FLAG,                behavior_owns_movement,             false, TUNE)
QEL_SPELL_FIELD(FLAG,                comet_visual,                       false, TUNE)
QEL_SPELL_FIELD(FLAG,                bounce_enabled,                     false, TUNE)
QEL_SPELL_FIELD(INT,                 bounce_count,                       0, TUNE)
QEL_SPELL_FIELD(FLAG,                ignores_terrain_stop,               false, TUNE)
QEL_SPELL_FIELD(FLAG,                units_are_solid,                    false, TUNE)
QEL_SPELL_FIELD(FLAG,                unit_contact_by_mask,               false, TUNE)
QEL_SPELL_FIELD(FLAG,                contact_cross_probe,                false, TUNE)
QEL_SPELL_FIELD(REAL,                bounce_elastic_tangent_threshold,   0.0, TUNE)
QEL_SPELL_FIELD(REAL,                bounce_slow_kick,                   0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                bounce_slow_damping_off,            false, TUNE)
QEL_SPELL_FIELD(INT,                 bounce_cost_interval_ticks,         0, TUNE)
QEL_SPELL_FIELD(REAL,                min_travel_speed,                   0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                physics_damping,                    false, TUNE)
QEL_SPELL_FIELD(FLAG,                homing_enabled,                     false, TUNE)
QEL_SPELL_FIELD(REAL,                homing_radius,                      400.0, TUNE)
QEL_SPELL_FIELD(REAL,                homing_target_speed,                0.0, TUNE)
QEL_SPELL_FIELD(REAL,                homing_steering_rate,               128.0, TUNE)
QEL_SPELL_FIELD(REAL,                homing_accel_rate,                  5.0, TUNE)
QEL_SPELL_FIELD(REAL,                homing_on_target_speed,             0.0, TUNE)
QEL_SPELL_FIELD(REAL,                homing_on_target_accel,             0.0, TUNE)
QEL_SPELL_FIELD(INT,                 sequential_fire_delay,              0, TUNE)
QEL_SPELL_FIELD(REAL,                sequential_speed_jitter,            0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                sequential_stops_when_caster_hurt,  false, TUNE)
QEL_SPELL_FIELD(FLAG,                piercing,                           false, TUNE)
QEL_SPELL_FIELD(REAL,                fuse_time,                          0.0, TUNE)
QEL_SPELL_FIELD(INT,                 fuse_frames,                        0, TUNE)
QEL_SPELL_FIELD(FLAG,                deflection_immune,                  false, TUNE)
QEL_SPELL_FIELD(FLAG,                chain_lightning,                    false, TUNE)
QEL_SPELL_FIELD(INT,                 chain_count,                        3, TUNE)
QEL_SPELL_FIELD(REAL,                chain_radius,                       200.0, TUNE)
QEL_SPELL_FIELD(REAL,                chain_damage_falloff,               0.7, TUNE)
QEL_SPELL_FIELD(FLAG,                ground_rolling,                     false, TUNE)
QEL_SPELL_FIELD(REAL,                roll_friction,                      0.98, TUNE)
QEL_SPELL_FIELD(REAL,                roll_min_speed,                     20.0, TUNE)
QEL_SPELL_FIELD(FLAG,                homing_uses_decoy_target,           false, TUNE)
QEL_SPELL_FIELD(REAL,                homing_decoy_y,                     -100.0, TUNE)
QEL_SPELL_FIELD(INT,                 homing_decoy_until_tick,            150, TUNE)

// Damage
QEL_SPELL_FIELD(INT,                 damage_min,                         15, TUNE)
QEL_SPELL_FIELD(INT,                 damage_max,                         50, TUNE)
QEL_SPELL_FIELD(FLAG,                splash_damage,                      true, TUNE)
QEL_SPELL_FIELD(REAL,                explosion_radius,                   45.0, TUNE)
QEL_SPELL_FIELD(REAL,                knockback_force,                    0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                blast_pulls,                        false, TUNE)
QEL_SPELL_FIELD(FLAG,                terrain_damage,                     true, TUNE)
QEL_SPELL_FIELD(FLAG,                full_terrain_radius,                false, TUNE)
QEL_SPELL_FIELD(REAL,                terrain_dig_scale,                  0.0, TUNE)
QEL_SPELL_FIELD(REAL,                min_dig_radius,                     0.0, TUNE)

// Explosion visuals
QEL_SPELL_FIELD(PICTURE,             explosion_sprite_sheet,             {}, FIXED)
QEL_SPELL_FIELD(INT,                 explosion_frame_count,              8, TUNE)
QEL_SPELL_FIELD(VECTOR,              explosion_frame_size,               (SpellVector{64.0f, 64.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                explosion_fps,                      15.0, TUNE)
QEL_SPELL_FIELD(REAL,                explosion_scale,                    1.0, TUNE)

// Trail and puff (and the caster shield kept with them)
QEL_SPELL_FIELD(PICTURE,             puff_sprite_sheet,                  {}, FIXED)
QEL_SPELL_FIELD(INT,                 puff_frame_count,                   6, TUNE)
QEL_SPELL_FIELD(VECTOR,              puff_frame_size,                    (SpellVector{16.0f, 16.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                puff_fps,                           12.0, TUNE)
QEL_SPELL_FIELD(REAL,                puff_scale,                         1.0, TUNE)
QEL_SPELL_FIELD(COLOUR,              puff_color,                         (SpellColour{1.0f, 1.0f, 1.0f, 1.0f}), FIXED)
QEL_SPELL_FIELD(FLAG,                trail_enabled,                      true, TUNE)
QEL_SPELL_FIELD(REAL,                trail_spawn_rate,                   0.05, TUNE)
QEL_SPELL_FIELD(REAL,                puff_fade_duration,                 0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                secondary_trail_enabled,            true, TUNE)
QEL_SPELL_FIELD(PICTURE,             secondary_puff_sprite_sheet,        {}, FIXED)
QEL_SPELL_FIELD(INT,                 secondary_puff_frame_count,         6, TUNE)
QEL_SPELL_FIELD(VECTOR,              secondary_puff_frame_size,          (SpellVector{16.0f, 16.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                secondary_puff_fps,                 12.0, TUNE)
QEL_SPELL_FIELD(REAL,                secondary_puff_scale,               1.0, TUNE)
QEL_SPELL_FIELD(COLOUR,              secondary_puff_color,               (SpellColour{1.0f, 1.0f, 1.0f, 1.0f}), FIXED)
QEL_SPELL_FIELD(INT,                 shield_absorb_hp,                   0, TUNE)
QEL_SPELL_FIELD(FLAG,                shield_absorbs_all,                 false, TUNE)
QEL_SPELL_FIELD(INT,                 shield_duration_turns,              0, TUNE)

// Minion
QEL_SPELL_FIELD(FLAG,                summon_creature,                    false, TUNE)
QEL_SPELL_FIELD(SCENE,               creature_scene,                     {}, FIXED)
QEL_SPELL_FIELD(INT,                 creature_hp,                        100, TUNE)
QEL_SPELL_FIELD(INT,                 creature_size,                      64, TUNE)
QEL_SPELL_FIELD(VECTOR,              creature_hitbox_rect,               (SpellVector{0.0f, 0.0f}), FIXED)
QEL_SPELL_FIELD(RECORDS,             creature_spells,                    {}, FIXED)
QEL_SPELL_FIELD(REAL,                summon_radius,                      175.0, TUNE)
QEL_SPELL_FIELD(INT,                 creature_health_display_multiplier, 1, TUNE)
QEL_SPELL_FIELD(INT,                 creature_type_id,                   0, FIXED)
QEL_SPELL_FIELD(FLAG,                creature_starts_undead,             false, TUNE)
QEL_SPELL_FIELD(MINION_BEHAVIOR,     creature_behavior_script,           {}, FIXED)
QEL_SPELL_FIELD(FLAG,                creature_halves_damage,             false, TUNE)
QEL_SPELL_FIELD(INT,                 creature_flat_resistance,           0, TUNE)
QEL_SPELL_FIELD(FLAG,                frost_immune_targets,               false, TUNE)
QEL_SPELL_FIELD(REAL,                blast_offset_y,                     0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                snow_heals_frost,                   false, TUNE)
QEL_SPELL_FIELD(INTS,                creature_shares_owner_spell_ids,    {}, FIXED)
QEL_SPELL_FIELD(FLAG,                creature_is_flying,                 false, TUNE)
QEL_SPELL_FIELD(FLAG,                creature_puff_body,                 false, TUNE)
QEL_SPELL_FIELD(FLAG,                creature_is_mountable,              false, TUNE)

// Shield (terrain building)
QEL_SPELL_FIELD(FLAG,                creates_terrain,                    false, TUNE)
QEL_SPELL_FIELD(INT,                 terrain_shape_radius,               30, TUNE)
QEL_SPELL_FIELD(COLOUR,              terrain_color,                      (SpellColour{0.5f, 0.5f, 0.5f, 1.0f}), FIXED)

// Terrain stamp
QEL_SPELL_FIELD(FLAG,                stamps_terrain_on_landing,          false, TUNE)
QEL_SPELL_FIELD(PICTURES,            terrain_stamp_textures,             {}, FIXED)
QEL_SPELL_FIELD(FLAG,                terrain_stamp_by_height,            false, TUNE)
QEL_SPELL_FIELD(REAL,                terrain_stamp_scale,                1.0, TUNE)
QEL_SPELL_FIELD(INT,                 max_rise_height_px,                 0, TUNE)

// Self cast
QEL_SPELL_FIELD(FLAG,                is_self_cast,                       false, TUNE)
QEL_SPELL_FIELD(FLAG,                exclude_self_from_damage,           false, TUNE)
QEL_SPELL_FIELD(INTS,                damage_immune_creature_types,       {}, FIXED)
QEL_SPELL_FIELD(INTS,                instakill_creature_types,           {}, FIXED)
QEL_SPELL_FIELD(FLAG,                doubles_vs_absorb,                  false, TUNE)
QEL_SPELL_FIELD(FLAG,                arcane_charge,                      false, TUNE)
QEL_SPELL_FIELD(FLAG,                harpy_napalm_boost,                 false, TUNE)
QEL_SPELL_FIELD(INT,                 seahorse_water_divisor,             0, TUNE)
QEL_SPELL_FIELD(FLAG,                storm_cloud_cooldown,               false, TUNE)

// Terrain ring
QEL_SPELL_FIELD(FLAG,                is_terrain_ring,                    false, TUNE)
QEL_SPELL_FIELD(REAL,                ring_radius,                        64.0, TUNE)
QEL_SPELL_FIELD(INT,                 ring_count,                         26, TUNE)
QEL_SPELL_FIELD(INT,                 ring_build_ticks,                   100, TUNE)
QEL_SPELL_FIELD(FLAG,                ring_palette_swap,                  false, TUNE)

// Teleport
QEL_SPELL_FIELD(FLAG,                teleport_enabled,                   false, TUNE)
QEL_SPELL_FIELD(REAL,                teleport_range,                     800.0, TUNE)

// Spell power
QEL_SPELL_FIELD(FLAG,                spell_power_scaling,                false, TUNE)

// Secondary spell
QEL_SPELL_FIELD(RECORD,              secondary_spell,                    {}, FIXED)
QEL_SPELL_FIELD(RECORD,              tertiary_spell,                     {}, FIXED)
QEL_SPELL_FIELD(INT,                 secondary_count,                    0, TUNE)
QEL_SPELL_FIELD(SCATTER_PATTERN,     sub_projectile_pattern,             ScatterPattern::RANDOM_UPWARD, FIXED)
QEL_SPELL_FIELD(INT,                 secondary_pre_advance_ticks,        0, TUNE)
QEL_SPELL_FIELD(FLAG,                secondary_inherits_owner,           false, TUNE)
QEL_SPELL_FIELD(FLAG,                spares_own_side,                    false, TUNE)
QEL_SPELL_FIELD(REAL,                aim_area_radius,                    0.0, TUNE)

// Carpet bomb
QEL_SPELL_FIELD(RECORD,              carpet_bomb_spell,                  {}, FIXED)
QEL_SPELL_FIELD(INT,                 carpet_bomb_interval,               5, TUNE)
QEL_SPELL_FIELD(INT,                 carpet_bomb_duration,               60, TUNE)

// Terrain mine
QEL_SPELL_FIELD(FLAG,                sticks_to_terrain,                  false, TUNE)
QEL_SPELL_FIELD(INT,                 mine_lifetime_turns,                5, TUNE)

// Behaviour override
QEL_SPELL_FIELD(PROJECTILE_BEHAVIOR, behavior_script,                    {}, FIXED)

// Buff
QEL_SPELL_FIELD(FLAG,                applies_buff,                       false, TUNE)
QEL_SPELL_FIELD(INT,                 buff_duration_turns,                0, TUNE)
QEL_SPELL_FIELD(INT,                 buff_damage_bonus,                  0, TUNE)
QEL_SPELL_FIELD(AURA_BEHAVIOR,       buff_aura_script,                   {}, FIXED)

// Multi-summon
QEL_SPELL_FIELD(INT,                 summon_count,                       1, TUNE)
QEL_SPELL_FIELD(REAL,                summon_spacing,                     40.0, TUNE)

// Special
QEL_SPELL_FIELD(FLAG,                imp_destruction,                    false, TUNE)
QEL_SPELL_FIELD(FLAG,                is_tower,                           false, TUNE)
QEL_SPELL_FIELD(INT,                 tower_width,                        0, TUNE)
QEL_SPELL_FIELD(INT,                 tower_height,                       0, TUNE)
QEL_SPELL_FIELD(INT,                 terrain_shape,                      0, TUNE)
QEL_SPELL_FIELD(INT,                 terrain_width,                      0, TUNE)
QEL_SPELL_FIELD(INT,                 terrain_height,                     0, TUNE)
QEL_SPELL_FIELD(INT,                 terrain_wall_thickness,             0, TUNE)
QEL_SPELL_FIELD(FLAG,                creates_portal,                     false, TUNE)
QEL_SPELL_FIELD(FLAG,                is_glyph,                           false, TUNE)
QEL_SPELL_FIELD(FLAG,                drain_enabled,                      false, TUNE)
QEL_SPELL_FIELD(REAL,                explosion_cross_offset,             0.0, TUNE)
QEL_SPELL_FIELD(INT,                 pending_damage_cap,                 0, TUNE)
QEL_SPELL_FIELD(FLAG,                raise_dead,                         false, TUNE)
QEL_SPELL_FIELD(FLAG,                death_heals_undead,                 false, TUNE)
QEL_SPELL_FIELD(FLAG,                drain_minions_to_heal,              false, TUNE)
QEL_SPELL_FIELD(FLAG,                destroys_all_minions,               false, TUNE)
QEL_SPELL_FIELD(FLAG,                transforms_to_lich,                 false, TUNE)
QEL_SPELL_FIELD(FLAG,                is_transform,                       false, TUNE)
QEL_SPELL_FIELD(INT,                 transform_regen_per_turn,           0, TUNE)
QEL_SPELL_FIELD(FLAG,                transform_grants_flight,            false, TUNE)
QEL_SPELL_FIELD(PICTURE,             transform_sprite_sheet,             {}, FIXED)
QEL_SPELL_FIELD(INT,                 transform_frame_count,              4, TUNE)
QEL_SPELL_FIELD(REAL,                transform_fps,                      5.0, TUNE)
QEL_SPELL_FIELD(VECTOR,              transform_sprite_offset,            (SpellVector{0.0f, -2.0f}), FIXED)

// Light
QEL_SPELL_FIELD(FLAG,                light_damage,                       false, TUNE)
QEL_SPELL_FIELD(FLAG,                heals_living,                       false, TUNE)
QEL_SPELL_FIELD(INT,                 light_glow_mode,                    0, TUNE)
QEL_SPELL_FIELD(REAL,                light_glow_radius,                  16.0, TUNE)
QEL_SPELL_FIELD(FLAG,                light_trail,                        false, TUNE)
QEL_SPELL_FIELD(VECTOR,              light_trail_orbit,                  (SpellVector{0.0f, 0.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                light_glow_core,                    0.0, TUNE)
QEL_SPELL_FIELD(FLAG,                recall_device,                      false, TUNE)
QEL_SPELL_FIELD(FLAG,                redo_spell,                         false, TUNE)
QEL_SPELL_FIELD(PICTURE,             tower_sprite,                       {}, FIXED)
QEL_SPELL_FIELD(PICTURE,             creature_sprite,                    {}, FIXED)
QEL_SPELL_FIELD(FLAG,                place_anywhere,                     false, TUNE)
QEL_SPELL_FIELD(INT,                 creature_decay_per_turn,            0, TUNE)
QEL_SPELL_FIELD(INT,                 creature_regen_per_turn,            0, TUNE)
QEL_SPELL_FIELD(INT,                 creature_regen_cap,                 0, TUNE)
QEL_SPELL_FIELD(FLAG,                stamps_terrain_on_death,            false, TUNE)
QEL_SPELL_FIELD(INT,                 tower_hp,                           0, TUNE)
QEL_SPELL_FIELD(INT,                 tower_max_hp,                       0, TUNE)
QEL_SPELL_FIELD(REAL,                tower_damage_multiplier,            1.0, TUNE)
QEL_SPELL_FIELD(INT,                 tower_heal_player_per_turn,         0, TUNE)
QEL_SPELL_FIELD(INT,                 tower_heal_self_per_turn,           0, TUNE)
QEL_SPELL_FIELD(FLAG,                tower_can_move,                     false, TUNE)
QEL_SPELL_FIELD(FLAG,                tower_absorbs_arcane,               false, TUNE)
QEL_SPELL_FIELD(FLAG,                tower_cleanses_buffs,               false, TUNE)

// Volcano
QEL_SPELL_FIELD(FLAG,                is_volcano,                         false, TUNE)

// Deflection shield
QEL_SPELL_FIELD(FLAG,                is_deflection_shield,               false, TUNE)
QEL_SPELL_FIELD(FLAG,                deflection_follows_caster,          false, TUNE)
QEL_SPELL_FIELD(INT,                 deflection_duration_ticks,          0, TUNE)
QEL_SPELL_FIELD(INT,                 deflection_duration_turns,          0, TUNE)
QEL_SPELL_FIELD(REAL,                deflection_radius,                  256.0, TUNE)
QEL_SPELL_FIELD(FLAG,                deflection_omni,                    false, TUNE)
QEL_SPELL_FIELD(INT,                 deflection_hit_charges,             0, TUNE)
QEL_SPELL_FIELD(FLAG,                deflection_deploy_on_terrain,       false, TUNE)
QEL_SPELL_FIELD(INT,                 deflection_terrain_destroy_radius,  0, TUNE)
QEL_SPELL_FIELD(DEFLECTION_BEHAVIOR, deflection_entity_script,           {}, FIXED)
QEL_SPELL_FIELD(PICTURE,             deflection_sprite_sheet,            {}, FIXED)
QEL_SPELL_FIELD(INT,                 deflection_frame_count,             8, TUNE)
QEL_SPELL_FIELD(VECTOR,              deflection_frame_size,              (SpellVector{64.0f, 64.0f}), FIXED)
QEL_SPELL_FIELD(INT,                 deflection_sprite_y_offset,         0, TUNE)
QEL_SPELL_FIELD(REAL,                deflection_fps,                     8.33, TUNE)
QEL_SPELL_FIELD(FLAG,                is_non_terminal,                    false, TUNE)
QEL_SPELL_FIELD(FLAG,                grants_flight,                      false, TUNE)

// Summon and death effect
QEL_SPELL_FIELD(PICTURE,             unit_effect_sheet,                  {}, FIXED)
QEL_SPELL_FIELD(INT,                 unit_effect_frame_count,            0, TUNE)
QEL_SPELL_FIELD(VECTOR,              unit_effect_frame_size,             (SpellVector{0.0f, 0.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                unit_effect_fps,                    0.0, TUNE)
QEL_SPELL_FIELD(REAL,                unit_effect_scale,                  0.0, TUNE)

// Damage aura
QEL_SPELL_FIELD(FLAG,                is_damage_aura,                     false, TUNE)
QEL_SPELL_FIELD(FLAG,                aura_is_decay,                      false, TUNE)
QEL_SPELL_FIELD(FLAG,                aura_at_target,                     false, TUNE)
QEL_SPELL_FIELD(FLAG,                aura_on_explode,                    false, TUNE)
QEL_SPELL_FIELD(REAL,                aura_scale,                         1.0, TUNE)
QEL_SPELL_FIELD(REAL,                aura_radius,                        64.0, TUNE)
QEL_SPELL_FIELD(INT,                 aura_damage_per_turn,               0, TUNE)
QEL_SPELL_FIELD(INT,                 aura_duration_turns,                0, TUNE)
QEL_SPELL_FIELD(PICTURE,             aura_sprite_sheet,                  {}, FIXED)
QEL_SPELL_FIELD(INT,                 aura_frame_count,                   8, TUNE)
QEL_SPELL_FIELD(VECTOR,              aura_frame_size,                    (SpellVector{64.0f, 64.0f}), FIXED)
QEL_SPELL_FIELD(REAL,                aura_fps,                           10.0, TUNE)
QEL_SPELL_FIELD(INT,                 aura_bright_ticks,                  0, TUNE)

// Status effect (wendrels only)
QEL_SPELL_FIELD(FLAG,                applies_status,                     false, TUNE)
QEL_SPELL_FIELD(INT,                 status_type,                        0, TUNE)
QEL_SPELL_FIELD(INT,                 status_duration_turns,              0, TUNE)
QEL_SPELL_FIELD(INT,                 status_damage_per_turn,             0, TUNE)
QEL_SPELL_FIELD(INT,                 status_heal_per_turn,               0, TUNE)
QEL_SPELL_FIELD(REAL,                status_speed_multiplier,            1.0, TUNE)

// Persistent effect
QEL_SPELL_FIELD(FLAG,                creates_persistent_effect,          false, TUNE)
QEL_SPELL_FIELD(INT,                 persistent_effect_type,             0, TUNE)
QEL_SPELL_FIELD(INT,                 persistent_lifetime_turns,          3, TUNE)
QEL_SPELL_FIELD(REAL,                persistent_radius,                  60.0, TUNE)
QEL_SPELL_FIELD(INT,                 persistent_damage_per_tick,         5, TUNE)
QEL_SPELL_FIELD(INT,                 persistent_heal_per_tick,           0, TUNE)
QEL_SPELL_FIELD(REAL,                persistent_tick_rate,               0.5, TUNE)
QEL_SPELL_FIELD(COLOUR,              persistent_color,                   (SpellColour{1.0f, 0.5f, 0.0f, 0.5f}), FIXED)

// Rain
QEL_SPELL_FIELD(FLAG,                is_rain_spell,                      false, TUNE)
QEL_SPELL_FIELD(REAL,                rain_duration,                      3.0, TUNE)
QEL_SPELL_FIELD(REAL,                rain_spawn_rate,                    0.15, TUNE)
QEL_SPELL_FIELD(REAL,                rain_area_width,                    300.0, TUNE)
QEL_SPELL_FIELD(RECORD,              rain_projectile,                    {}, FIXED)

// Overhead emitter
QEL_SPELL_FIELD(FLAG,                is_overhead_emitter,                false, TUNE)
QEL_SPELL_FIELD(REAL,                emitter_spawn_y,                    -440.0, TUNE)
QEL_SPELL_FIELD(FLAG,                emitter_persists,                   false, TUNE)

// Sky volley
QEL_SPELL_FIELD(FLAG,                is_sky_volley,                      false, TUNE)
QEL_SPELL_FIELD(INT,                 sky_volley_count,                   5, TUNE)
QEL_SPELL_FIELD(REAL,                sky_volley_spread,                  64.0, TUNE)
QEL_SPELL_FIELD(REAL,                sky_volley_h_speed,                 300.0, TUNE)
QEL_SPELL_FIELD(RECORD,              sky_volley_spell,                   {}, FIXED)
QEL_SPELL_FIELD(FLAG,                sky_volley_alternate_dir,           false, TUNE)
QEL_SPELL_FIELD(FLAG,                sky_volley_harpy_bonus,             false, TUNE)

// Audio
QEL_SPELL_FIELD(INT,                 original_particle_type,             -1, TUNE)
QEL_SPELL_FIELD(FLAG,                impact_sound_off,                   false, TUNE)
QEL_SPELL_FIELD(SOUND,               cast_sound,                         {}, FIXED)
QEL_SPELL_FIELD(SOUND,               travel_sound,                       {}, FIXED)
QEL_SPELL_FIELD(SOUND,               explosion_sound,                    {}, FIXED)
QEL_SPELL_FIELD(SOUND,               bounce_sound,                       {}, FIXED)
QEL_SPELL_FIELD(SOUND,               summon_sound,                       {}, FIXED)
QEL_SPELL_FIELD(SOUND,               select_sound,                       {}, FIXED)
QEL_SPELL_FIELD(SOUND,               death_sound,                        {}, FIXED)
QEL_SPELL_FIELD(SOUND,               high_jump_sound,                    {}, FIXED)
QEL_SPELL_FIELD(SOUND,               long_jump_sound,                    {}, FIXED)

#undef QEL_SPELL_FIELD
